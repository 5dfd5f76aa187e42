/*
 * Stores settings in an INI-style file at a per-user path, reading the whole file on every read
 * and rewriting it on every write. parse rejects anything malformed, so load reports the file as
 * missing, usable or damaged. read returns the default unless the file is usable. write moves a
 * damaged file aside and starts afresh, makes the folder and file owner-only, then writes through
 * QSaveFile so the file is replaced whole or left as it was. lastWriteOk_ records the outcome of
 * the last write.
 */
#include <kavrino/toolkit/system.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <optional>
#include <utility>
#include <vector>

namespace kavrino::toolkit {

namespace {

// The file as sections of key/value pairs, in the order they stand. Our own small reader: it tells a damaged
// file for certain (Qt's INI support keeps parsed files in a cache and turns commas into lists).
struct Entry {
    QString key, value;
};
struct Section {
    QString name;
    std::vector<Entry> entries;
};
using Ini = std::vector<Section>;

// Every value is quoted, and only backslash, quote, CR and LF are escaped. A value with leading
// spaces or an "=" therefore reads back unchanged, and a"b is written as "a\"b".
QString quote(const QString& value) {
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += c;
        }
    }
    return out + u'"';
}

std::optional<QString> unquote(const QString& text) {
    QString out;
    // The loop skips the outer quotes, which the caller has already checked. A bare quote inside,
    // an escape with nothing after it but the closing quote, or an unknown escape makes the text
    // invalid.
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'"') {
            return std::nullopt;
        }
        if (c == u'\\') {
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            c = text[++i];
            if (c == u'r') {
                c = u'\r';
            } else if (c == u'n') {
                c = u'\n';
            } else if (c != u'\\' && c != u'"') {
                return std::nullopt;
            }
        }
        out += c;
    }
    return out;
}

// Empty when the text is not a well-formed file.
std::optional<Ini> parse(const QByteArray& bytes) {
    // A NUL byte or invalid UTF-8 marks the whole file as damaged instead of letting it be read in
    // part.
    if (bytes.contains('\0')) {
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        return std::nullopt;
    }
    Ini ini;
    // Splitting on LF and then trimming also drops the CR at the end of CRLF lines.
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // A section header needs at least one character between its brackets before trimming.
            // So "[]" is rejected, while "[ ]" gives an empty name.
            if (!line.endsWith(u']') || line.size() < 3) {
                return std::nullopt;
            }
            ini.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // A key must be non-empty before the "=" and must come after a section header. An entry
        // before the first header makes the file damaged.
        if (equals <= 0 || ini.empty()) {
            return std::nullopt;
        }
        Entry entry{line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
        // Only a value that starts with a quote is unescaped. An unquoted value is kept as trimmed
        // text, quotes inside it included.
        if (entry.value.startsWith(u'"')) {
            if (entry.value.size() < 2 || !entry.value.endsWith(u'"')) {
                return std::nullopt;
            }
            const std::optional<QString> value = unquote(entry.value);
            if (!value) {
                return std::nullopt;
            }
            entry.value = *value;
        }
        ini.back().entries.push_back(std::move(entry));
    }
    return ini;
}

QByteArray render(const Ini& ini) {
    QString text;
    for (const Section& section : ini) {
        // A blank line separates sections. Comments are never written back, since parse dropped
        // them.
        if (!text.isEmpty()) {
            text += u'\n';
        }
        text += u'[' + section.name + QStringLiteral("]\n");
        for (const Entry& entry : section.entries) {
            text += entry.key + u'=' + quote(entry.value) + u'\n';
        }
    }
    return text.toUtf8();
}

enum class Read { Missing, Ok, Damaged };

Read load(const QString& path, Ini& ini) {
    const QFileInfo info(path);
    // Missing is kept apart from Damaged, so that write creates a new file instead of renaming
    // anything aside.
    if (!info.exists()) {
        return Read::Missing;
    }
    QFile file(path);
    // A folder, or a file that cannot be opened, at the path counts as damaged.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return Read::Damaged;
    }
    std::optional<Ini> parsed = parse(file.readAll());
    if (!parsed) {
        return Read::Damaged;
    }
    ini = std::move(*parsed);
    return Read::Ok;
}

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

// The folder 0700 and the file 0600, before anything is written into them.
bool prepareFile(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // The folder's permissions are reset even when the folder already existed.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kOwnerFolder)) {
        return false;
    }
    // isSymLink catches a dangling link, which exists() reports as false. A dangling link or a
    // folder then fails the isFile test. A link to a regular file has its target's permissions
    // set.
    if (info.exists() || info.isSymLink()) {
        return info.isFile() && QFile::setPermissions(path, kOwnerFile);
    }
    QFile file(path);
    // NewOnly makes the open fail if something appeared at the path since the check above. When it
    // succeeds, the file is created with owner-only permissions.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile);
}

} // namespace

QString defaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + appTitle() + u'/' +
           appTitle() + QStringLiteral(".conf");
}

IniSettings::IniSettings(QString path) : path_(std::move(path)) {}

QString IniSettings::read(const QString& section, const QString& key, const QString& defaultValue) {
    Ini ini;
    if (load(path_, ini) != Read::Ok) {
        return defaultValue;
    }
    // The last of repeated names wins, as it would have been written last.
    QString value = defaultValue;
    for (const Section& s : ini) {
        if (s.name != section) {
            continue;
        }
        for (const Entry& e : s.entries) {
            if (e.key == key) {
                value = e.value;
            }
        }
    }
    return value;
}

void IniSettings::write(const QString& section, const QString& key, const QString& value) {
    lastWriteOk_ = false;
    Ini ini;
    const Read state = load(path_, ini);
    // A damaged path that is not a regular file, such as a folder, is left in place, and
    // prepareFile then fails.
    if (state == Read::Damaged && QFileInfo(path_).isFile()) {
        // Keep a damaged file beside the new one rather than write over what it holds.
        const QString aside = path_ + QStringLiteral(".damaged");
        // Any earlier .damaged copy is removed first, because QFile::rename does not replace an
        // existing file.
        QFile::remove(aside);
        if (!QFile::rename(path_, aside)) {
            return;
        }
        ini.clear();
    }
    if (!prepareFile(path_)) {
        return;
    }
    Section* target = nullptr;
    // As in read, the last section with this name is the one updated, so a later read returns the
    // new value.
    for (Section& s : ini) {
        if (s.name == section) {
            target = &s;
        }
    }
    if (!target) {
        ini.push_back({section, {}});
        target = &ini.back();
    }
    bool found = false;
    // Every repeat of the key in that section is updated, not only the first.
    for (Entry& e : target->entries) {
        if (e.key == key) {
            e.value = value;
            found = true;
        }
    }
    if (!found) {
        target->entries.push_back({key, value});
    }
    QSaveFile file(path_);
    const QByteArray bytes = render(ini);
    // If the open fails or the write is short, the write is cancelled and the old file stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    lastWriteOk_ = file.commit();
}

} // namespace kavrino::toolkit
