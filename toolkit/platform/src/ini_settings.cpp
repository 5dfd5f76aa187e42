#include <kavrino/toolkit/platform/ini_settings.h>

#include "ini_text.h"

#include <kavrino/toolkit/atomic_file.h>

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrino::toolkit {

namespace {

// Our own small reader: it tells a damaged file for certain (Qt's INI support keeps parsed files in a cache and
// turns commas into lists).
using ini::Entry;
using ini::Ini;
using ini::parse;
using ini::render;
using ini::Section;

// Anything the reader would not take back as it was: line breaks and every other control character, and
// halves of surrogate pairs that have lost their other half (UTF-8 cannot hold them).
bool needsEscape(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        return true;
    }
    if (QChar::isHighSurrogate(c)) {
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    }
    if (QChar::isLowSurrogate(c)) {
        return i == 0 || !text[i - 1].isHighSurrogate();
    }
    return false;
}

QString quote(const QString& value) {
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            continue;
        case '"':
            out += QStringLiteral("\\\"");
            continue;
        case '\r':
            out += QStringLiteral("\\r");
            continue;
        case '\n':
            out += QStringLiteral("\\n");
            continue;
        case '\t':
            out += QStringLiteral("\\t");
            continue;
        default:
            break;
        }
        if (needsEscape(value, i)) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + u'"';
}

// A section name or key as it stands: bare when the reader takes it back as it is, else quoted.
QString token(const QString& text) {
    bool bare = !text.isEmpty() && text == text.trimmed() && !QStringLiteral("\";#[").contains(text.front());
    for (qsizetype i = 0; bare && i < text.size(); ++i) {
        bare = !QStringLiteral("=]\"\\").contains(text[i]) && !needsEscape(text, i);
    }
    return bare ? text : quote(text);
}

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Reads the quoted text that begins at text[pos] and moves pos past its closing quote.
std::optional<QString> readQuoted(const QString& text, qsizetype& pos) {
    QString out;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            pos = i + 1;
            return out;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) {
            return std::nullopt;
        }
        switch (text[i].unicode()) {
        case 'r':
            out += u'\r';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case '\\':
        case '"':
            out += text[i];
            break;
        case 'u': {
            if (i + 4 >= text.size()) {
                return std::nullopt;
            }
            const QString hex = text.mid(i + 1, 4);
            if (!std::all_of(hex.begin(), hex.end(), isHex)) {
                return std::nullopt;
            }
            out += QChar(static_cast<char16_t>(hex.toUInt(nullptr, 16)));
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A whole token: quoted text that fills it, or the bare text.
std::optional<QString> readToken(const QString& text) {
    if (!text.startsWith(u'"')) {
        return text;
    }
    qsizetype pos = 0;
    std::optional<QString> out = readQuoted(text, pos);
    if (!out || pos != text.size()) {
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<Ini> ini::parse(const QByteArray& bytes) {
    if (bytes.contains('\0')) {
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        return std::nullopt;
    }
    Ini ini;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']') || line.size() < 3) {
                return std::nullopt;
            }
            const std::optional<QString> name = readToken(line.mid(1, line.size() - 2).trimmed());
            if (!name) {
                return std::nullopt;
            }
            ini.push_back({*name, {}});
            continue;
        }
        if (ini.empty()) {
            return std::nullopt;
        }
        Entry entry;
        qsizetype equals = 0;
        if (line.startsWith(u'"')) {
            qsizetype pos = 0;
            const std::optional<QString> key = readQuoted(line, pos);
            if (!key) {
                return std::nullopt;
            }
            while (pos < line.size() && line[pos].isSpace()) {
                ++pos;
            }
            if (pos >= line.size() || line[pos] != u'=') {
                return std::nullopt;
            }
            entry.key = *key;
            equals = pos;
        } else {
            equals = line.indexOf(u'=');
            if (equals <= 0) {
                return std::nullopt;
            }
            entry.key = line.left(equals).trimmed();
        }
        const std::optional<QString> value = readToken(line.mid(equals + 1).trimmed());
        if (!value) {
            return std::nullopt;
        }
        entry.value = *value;
        ini.back().entries.push_back(std::move(entry));
    }
    return ini;
}

QByteArray ini::render(const Ini& ini) {
    QString text;
    for (const Section& section : ini) {
        if (!text.isEmpty()) {
            text += u'\n';
        }
        text += u'[' + token(section.name) + QStringLiteral("]\n");
        for (const Entry& entry : section.entries) {
            text += token(entry.key) + u'=' + quote(entry.value) + u'\n';
        }
    }
    return text.toUtf8();
}

namespace {

// Settings are a few lines; a file beyond this is not one of ours and is not worth the memory.
constexpr qint64 kMaxFileBytes = qint64{1} << 20;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// What tells a changed file apart from the one parsed before.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    struct timespec modified {};
    struct timespec changed {};

    bool operator==(const Stamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size && mode == o.mode &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Stamp stampOf(const struct stat& st) {
    return Stamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mode, st.st_mtim, st.st_ctim};
}

// Reads the whole file; 0 or the system's error number.
int readAll(const QByteArray& path, QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno;
    }
    char buffer[65536];
    int error = 0;
    while (bytes.size() <= kMaxFileBytes) {
        const ssize_t r = ::read(fd, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0) {
            error = errno;
            break;
        }
        if (r == 0) {
            break;
        }
        bytes.append(buffer, r);
    }
    ::close(fd);
    return error;
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
}

// False for a folder its owner made read-only; root, whom permission bits do not hold back, leaves it so too.
bool folderWritable(const QByteArray& path) {
    struct stat st {};
    return ::stat(folderOf(path).constData(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

// Creates the folder and any missing above it, each 0700; 0 or the system's error number.
int makeFolder(const QByteArray& folder) {
    if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) {
        return 0;
    }
    if (errno != ENOENT) {
        return errno;
    }
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash <= 0) {
        return ENOENT;
    }
    if (const int error = makeFolder(folder.left(slash))) {
        return error;
    }
    return ::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// The same file with its folder as the system names it (no "..", no linked folders), where that folder exists.
QByteArray plainPath(const QByteArray& file) {
    char* folder = ::realpath(folderOf(file).constData(), nullptr);
    if (!folder) {
        return file;
    }
    QByteArray plain(folder);
    std::free(folder);
    return (plain.endsWith('/') ? plain : plain + '/') + file.mid(file.lastIndexOf('/') + 1);
}

// The file a chain of symbolic links ends at; it need not exist (a dangling link names the file to create).
// 0 or the system's error number.
int followLinks(const QByteArray& path, QByteArray& file) {
    file = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(file.constData(), &st) != 0) {
            if (errno != ENOENT) {
                return errno;
            }
            if (hops > 0) {
                file = plainPath(file);
            }
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (hops > 0) {
                file = plainPath(file);
            }
            return 0;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(file.constData(), target.data(), static_cast<std::size_t>(target.size()));
        if (n < 0) {
            return errno;
        }
        if (n >= target.size()) {
            return ENAMETOOLONG;
        }
        target.truncate(n);
        file = target.startsWith('/') ? target : folderOf(file) + '/' + target;
    }
    return ELOOP;
}

// Gives the file the name `to` unless something is there already (EEXIST); 0 or the system's error number.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return errno;
    }
    // A file system that cannot refuse in the rename: a second link fails on a taken name.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) {
        return errno;
    }
    // Neither (FAT): look just before the rename; the settings lock keeps our own instances apart.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        return EEXIST;
    }
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Moves a damaged file to the first free name of "<file>.damaged", "<file>.damaged-2", ..., so that no copy kept
// before is ever written over; 0 or the system's error number.
int keepAside(const QByteArray& file, QByteArray& kept) {
    for (int n = 1; n <= 1000; ++n) {
        QByteArray name = file + ".damaged";
        if (n > 1) {
            name += '-' + QByteArray::number(n);
        }
        const int error = renameWithoutReplacing(file, name);
        if (error == 0) {
            kept = name;
            return 0;
        }
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

// An exclusive flock on "<file>.lock" beside the settings file, held while it lives, so that instances change the
// file one at a time. Without one (a read-only folder, a lock file that cannot be opened) it holds nothing: the
// write then fails or goes ahead on its own.
class SettingsLock {
public:
    SettingsLock(const QByteArray& file, bool mayCreate) {
        const QByteArray name = file + ".lock";
        if (mayCreate) {
            fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        }
        if (fd_ < 0) {
            fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~SettingsLock() {
        if (fd_ >= 0) {
            ::close(fd_); // lets the lock go
        }
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    int fd_ = -1;
};

// Replaces the file at path with bytes at once: on failure the file is as it was and nothing is left beside it.
// A new file is made 0600, an existing one keeps its mode; a link is written through to the file it names.
// 0 or the system's error number.
int writeSettingsFile(const QByteArray& path, const QByteArray& bytes) {
    return writeFileAtomically(path.toStdString(),
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The program's own folder, made 0700 where missing and stripped of group and other bits; a folder reached
// through a link is someone else's and left as it is. 0 or the system's error number.
int prepareOwnFolder(const QByteArray& folder) {
    if (const int error = makeFolder(folder)) {
        return error;
    }
    struct stat st {};
    if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0) {
        ::chmod(folder.constData(), st.st_mode & 07700);
    }
    return 0;
}

// Whether the settings may go to `file` (the file itself, links followed): a folder or a file its owner made
// read-only is honoured, also by root. A looser existing file loses its group and other bits first, as it holds
// the group key in the clear. 0 or the system's error number.
int mayWrite(const QByteArray& file) {
    struct stat st {};
    if (::stat(folderOf(file).constData(), &st) != 0) {
        return errno;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        return EACCES;
    }
    if (::stat(file.constData(), &st) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (S_ISDIR(st.st_mode)) {
        return EISDIR;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        return EACCES;
    }
    if ((st.st_mode & 077) != 0) {
        ::chmod(file.constData(), st.st_mode & 0700);
    }
    return 0;
}

} // namespace

QString defaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + appTitle() + u'/' +
           appTitle() + QStringLiteral(".conf");
}

struct IniSettings::Cache {
    Ini ini;
    Stamp stamp;
    bool valid = false;
    // A damaged file that could not be moved aside, and why; the next write tries again.
    bool damagedInPlace = false;
    int asideError = 0;
    bool damageTold = false;
};

IniSettings::IniSettings(QString path, Dialogs* dialogs)
    : path_(std::move(path)), dialogs_(dialogs), cache_(std::make_unique<Cache>()) {}

IniSettings::~IniSettings() = default;

void IniSettings::tell(const QString& text) {
    if (dialogs_) {
        dialogs_->msgBox(text, Buttons::Ok, Icon::Critical);
    }
}

void IniSettings::refresh(bool locked) {
    const QByteArray local = QFile::encodeName(path_);
    struct stat st {};
    Stamp now;
    QString reason;
    if (::stat(local.constData(), &st) == 0) {
        now = stampOf(st);
    } else if (errno != ENOENT) {
        reason = systemReason(errno);
    }
    if (cache_->valid && now == cache_->stamp && reason.isEmpty()) {
        return;
    }
    cache_->valid = true;
    cache_->stamp = now;
    cache_->ini.clear();
    cache_->damagedInPlace = false;
    if (!now.exists && reason.isEmpty()) {
        return;
    }
    if (reason.isEmpty()) {
        ++loads_;
        QByteArray bytes;
        if (!S_ISREG(st.st_mode)) {
            reason = QStringLiteral("it is not a regular file");
        } else if (st.st_size > kMaxFileBytes) { // NOLINT(bugprone-branch-clone): again once read, it may grow
            reason = QStringLiteral("it is larger than 1 MiB");
        } else if (const int error = readAll(local, bytes)) {
            reason = systemReason(error);
        } else if (bytes.size() > kMaxFileBytes) {
            reason = QStringLiteral("it is larger than 1 MiB");
        } else if (std::optional<Ini> parsed = parse(bytes)) {
            cache_->ini = std::move(*parsed);
            return;
        } else {
            reason = QStringLiteral("its contents are damaged");
        }
    }
    // Keep a damaged file beside the new one rather than write over what it holds. Through a link, the file it
    // names is kept aside in its own folder, and the link stays.
    QByteArray file;
    const bool regular = now.exists && S_ISREG(st.st_mode);
    if (regular && followLinks(local, file) == 0 && folderWritable(file)) {
        if (!locked) {
            // Another instance may be moving it too, or may have written a good file meanwhile: look again with
            // the lock held.
            const SettingsLock lock(local, folderWritable(local));
            cache_->valid = false;
            refresh(true);
            return;
        }
        QByteArray kept;
        cache_->asideError = keepAside(file, kept);
        if (cache_->asideError == 0) {
            cache_->stamp = Stamp{};
            cache_->damageTold = true;
            tell(QStringLiteral("The settings file \"%1\" could not be read (%2). It has been kept as \"%3\", and "
                                "the default settings are used.")
                     .arg(path_, reason, QFile::decodeName(kept)));
            return;
        }
    } else {
        cache_->asideError = EACCES;
    }
    cache_->damagedInPlace = regular;
    if (!cache_->damageTold) {
        cache_->damageTold = true;
        tell(QStringLiteral("The settings file \"%1\" could not be read (%2). The default settings are used.")
                 .arg(path_, reason));
    }
}

void IniSettings::check() {
    refresh(false);
}

QString IniSettings::read(const QString& section, const QString& key, const QString& defaultValue) {
    refresh(false);
    // The last of repeated names wins, as it would have been written last.
    QString value = defaultValue;
    for (const Section& s : cache_->ini) {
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
    const QByteArray local = QFile::encodeName(path_);
    int error = prepareOwnFolder(folderOf(local));
    // With the lock held, the file as it is now, with what other instances wrote: only this key changes in it.
    const SettingsLock lock(local, error == 0 && folderWritable(local));
    cache_->valid = false;
    refresh(true);
    Ini ini = cache_->ini;
    Section* target = nullptr;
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
    for (Entry& e : target->entries) {
        if (e.key == key) {
            e.value = value;
            found = true;
        }
    }
    if (!found) {
        target->entries.push_back({key, value});
    }

    // A link to the file (a dotfiles folder) stays a link: the file it names is written, or made.
    QByteArray file;
    if (error == 0 && cache_->damagedInPlace) {
        error = cache_->asideError;
    }
    if (error == 0) {
        error = followLinks(local, file);
    }
    if (error == 0) {
        error = mayWrite(file);
    }
    if (error == 0) {
        error = writeSettingsFile(file, render(ini));
    }
    lastWriteOk_ = error == 0;
    if (error != 0) {
        if (!writeFailureTold_) {
            writeFailureTold_ = true;
            tell(QStringLiteral("The settings could not be saved to \"%1\": %2.").arg(path_, systemReason(error)));
        }
        return;
    }
    writeFailureTold_ = false;
    cache_->ini = std::move(ini);
    cache_->damagedInPlace = false;
    struct stat st {};
    cache_->stamp = ::stat(local.constData(), &st) == 0 ? stampOf(st) : Stamp{};
}

} // namespace kavrino::toolkit
