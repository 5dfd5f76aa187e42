#include <kavrino/toolkit/platform/editor_command.h>

#include "editor_processes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <map>
#include <vector>

#include <libintl.h>

namespace kavrino::toolkit {

namespace {

// Editors with a window of their own, in the order we try them when the desktop names none.
const char* const kCommonEditors[] = {"mousepad", "gedit", "gnome-text-editor", "kate", "kwrite",
                                      "xed",      "pluma", "featherpad"};

// How each known editor is started so that it shows a new, empty document in a window of its own, never a
// session or file the user had, and how its window's title names such a document.
enum class Isolation {
    None,
    // A data folder of its own: gnome-text-editor restores its last session from there whatever its options
    // and settings say; mousepad keeps its autosaved drafts there. The user's other data is linked in.
    PrivateData,
    // A data folder of its own and settings that start as the defaults: mousepad restores the session listed
    // in its settings (with "session-restore" at "always", or after a crash), and a copy sharing the settings
    // would overwrite the user's session with its own.
    PrivateDataAndSettings,
    // A configuration folder of its own: featherpad reopens the files of its last window when its
    // "saveLastFilesList" is on. Its configuration is copied with that option off; the rest is linked in.
    PrivateConfig,
};

struct KnownEditor {
    const char* editor;
    const char* option; // a new window of its own even when a copy already runs (most hand a plain start
                        // over to the running copy, which then opens a tab in a window the user has)
    Isolation isolation;
    const char* untitled;   // the title of a new document starts with this (before its number)
    const char* textDomain; // the message catalog that translates it, when the editor has one
    const char* dataEntry;  // the editor's own entry in the private data or config folder
};
constexpr KnownEditor kKnownEditors[] = {
    {"mousepad", "--disable-server", Isolation::PrivateDataAndSettings, "Untitled", "mousepad", "Mousepad"},
    {"gedit", "--standalone", Isolation::None, "Untitled Document %d", "gedit", nullptr},
    {"gnome-text-editor", "--standalone", Isolation::PrivateData, "New Document", "gnome-text-editor",
     "org.gnome.TextEditor"},
    {"featherpad", "--standalone", Isolation::PrivateConfig, "Untitled", nullptr, "featherpad"},
    {"pluma", "--new-window", Isolation::None, "Unsaved Document %d", "pluma", nullptr},
    // Not at hand to check what their titles say.
    {"kate", "--startanon", Isolation::None, nullptr, nullptr, nullptr},
    {"kwrite", nullptr, Isolation::None, nullptr, nullptr, nullptr},
    {"xed", nullptr, Isolation::None, nullptr, nullptr, nullptr},
};

const KnownEditor* knownEditor(const QString& program) {
    const QString name = QFileInfo(program).fileName();
    for (const KnownEditor& known : kKnownEditors) {
        if (name == QLatin1String(known.editor)) {
            return &known;
        }
    }
    return nullptr;
}

std::optional<EditorCommand> commandIfFound(const QStringList& words) {
    if (words.isEmpty() || words.front().isEmpty()) {
        return std::nullopt;
    }
    const QString path = QStandardPaths::findExecutable(words.front());
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return EditorCommand{path, words.mid(1)};
}

// The general escapes of a desktop entry value.
QString unescapeDesktopValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            out += u'\\';
            out += next;
            break; // "\\" and the quoting escapes stay for the Exec rules
        }
    }
    return out;
}

struct DesktopEntry {
    QString exec;
    bool terminal = false;
};

std::optional<DesktopEntry> readDesktopEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    DesktopEntry entry;
    bool inMainGroup = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup) {
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Exec")) {
            entry.exec = unescapeDesktopValue(value);
        } else if (key == QLatin1String("Terminal")) {
            entry.terminal = value == QLatin1String("true");
        }
    }
    if (entry.exec.isEmpty()) {
        return std::nullopt;
    }
    return entry;
}

std::optional<EditorCommand> desktopDefaultEditor() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return std::nullopt;
    }
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return std::nullopt;
    }
    const QStringList ids = QString::fromUtf8(query.readAllStandardOutput()).trimmed().split(u';', Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id.trimmed());
        if (path.isEmpty()) {
            continue;
        }
        const std::optional<DesktopEntry> entry = readDesktopEntry(path);
        // An editor that runs in a terminal has no window of its own to type into.
        if (!entry || entry->terminal) {
            continue;
        }
        if (auto command = commandIfFound(desktopExecArguments(entry->exec))) {
            return command;
        }
    }
    return std::nullopt;
}

// Links every entry of the user's folder into a new one, but the one named: the editor started with the new one
// finds the user's fonts, styles and dictionaries, and nothing of its own.
void linkEntriesExcept(const QString& user, const QString& folder, const QString& except) {
    QDir().mkpath(folder);
    const QDir userDir(user);
    const QStringList entries =
        userDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (name != except) {
            QFile::link(userDir.absoluteFilePath(name), folder + u'/' + name);
        }
    }
}

// featherpad's configuration with "saveLastFilesList" off: the rest as the user has it.
void copyWithoutLastFiles(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        return;
    }
    QByteArray text;
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.trimmed().startsWith("saveLastFilesList=")) {
            line = "saveLastFilesList=false\n";
        }
        text += line;
    }
    QFile out(to);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text);
    }
}

} // namespace

// Removes a folder and what it holds without following links: the private folders link to the user's own data.
void removeWithoutFollowing(const QString& path) {
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isDir()) {
            QFile::remove(entry.absoluteFilePath());
        } else {
            removeWithoutFollowing(entry.absoluteFilePath());
        }
    }
    QDir().rmdir(path);
}

QString executableOf(long pid) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

QString commandNameOf(long pid) {
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

namespace {

// The fields of /proc/<pid>/stat after the name, from the state on; empty when the process is gone.
QByteArray statFields(long pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return {};
    }
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 ? QByteArray() : line.mid(close + 2);
}

// The direct children of every process, from /proc.
std::multimap<long, long> processChildren() {
    std::multimap<long, long> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        bool isPid = false;
        const long pid = name.toLong(&isPid);
        if (!isPid) {
            continue;
        }
        const QList<QByteArray> fields = statFields(pid).split(' ');
        if (fields.size() > 1) {
            children.emplace(fields[1].toLong(), pid);
        }
    }
    return children;
}

} // namespace

// The process and all its descendants: a launcher script's window belongs to the editor it starts.
std::vector<long> processTree(long pid) {
    const std::multimap<long, long> children = processChildren();
    std::vector<long> tree{pid};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i]);
        for (auto it = first; it != last; ++it) {
            tree.push_back(it->second);
        }
    }
    return tree;
}

// Whether the process still runs (a zombie that nobody reaped does not).
bool processRuns(long pid) {
    const QByteArray fields = statFields(pid);
    return !fields.isEmpty() && fields[0] != 'Z' && fields[0] != 'X';
}

QStringList desktopExecArguments(const QString& exec) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    bool fieldCodeOnly = true; // the word so far is nothing but field codes
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inWord && !(fieldCodeOnly && word.isEmpty())) {
                words << word;
            }
            word.clear();
            inWord = false;
            fieldCodeOnly = true;
            continue;
        }
        inWord = true;
        if (c == u'"') {
            quoted = true;
            fieldCodeOnly = false;
        } else if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            if (code == u'%') {
                word += u'%';
                fieldCodeOnly = false;
            }
            // Every other field code stands for files, URLs, the icon or the name: we pass none.
        } else if (c == u'\\' && i + 1 < exec.size()) {
            word += exec[++i];
            fieldCodeOnly = false;
        } else {
            word += c;
            fieldCodeOnly = false;
        }
    }
    if (inWord && !(fieldCodeOnly && word.isEmpty())) {
        words << word;
    }
    return words;
}

std::optional<EditorCommand> findEditorCommand() {
    const QString chosen = qEnvironmentVariable("KAVRINO_EDITOR").trimmed();
    if (!chosen.isEmpty()) {
        return commandIfFound(QProcess::splitCommand(chosen));
    }
    if (auto command = desktopDefaultEditor()) {
        return command;
    }
    for (const char* name : kCommonEditors) {
        if (auto command = commandIfFound({QString::fromLatin1(name)})) {
            return command;
        }
    }
    return std::nullopt;
}

QStringList ownWindowArguments(const EditorCommand& command) {
    const KnownEditor* known = knownEditor(command.program);
    if (known == nullptr || known->option == nullptr) {
        return command.arguments;
    }
    const QString option = QString::fromLatin1(known->option);
    if (command.arguments.contains(option)) {
        return command.arguments;
    }
    return QStringList{option} + command.arguments; // first: featherpad reads it there only
}

void removeLeftoverEditorFolders(const QString& base) {
    const QFileInfoList folders = QDir(base).entryInfoList({QString::fromLatin1(kPrivatePrefix) + u'*'},
                                                           QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& folder : folders) {
        QFile pidFile(folder.absoluteFilePath() + QStringLiteral("/pid"));
        bool known = false;
        const long pid = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLong(&known) : 0;
        // One without its process id yet may belong to a start under way.
        const bool gone = known ? !processRuns(pid) : folder.lastModified().secsTo(QDateTime::currentDateTime()) > 60;
        if (gone) {
            removeWithoutFollowing(folder.absoluteFilePath());
        }
    }
}

bool looksUntitled(const QString& program, const QString& title) {
    const KnownEditor* known = knownEditor(program);
    if (known == nullptr || known->untitled == nullptr) {
        return true;
    }
    if (title.startsWith(u'*')) {
        return false; // modified
    }
    const auto startsWithUntitled = [&title](const char* untitled) {
        QString prefix = QString::fromUtf8(untitled);
        prefix = prefix.left(prefix.indexOf(QLatin1String("%d"))).trimmed();
        return !prefix.isEmpty() && title.startsWith(prefix);
    };
    if (startsWithUntitled(known->untitled)) {
        return true;
    }
    if (known->textDomain != nullptr) {
        // The editor's own translation, as its window shows it in the user's language.
        const QString locale = QFileInfo(program).canonicalPath() + QStringLiteral("/../share/locale");
        bindtextdomain(known->textDomain, QFile::encodeName(QDir::cleanPath(locale)).constData());
        const char* translated = dgettext(known->textDomain, known->untitled);
        return translated != known->untitled && startsWithUntitled(translated);
    }
    return false;
}

bool needsPrivateFolder(const QString& program) {
    const KnownEditor* known = knownEditor(program);
    return known != nullptr && known->isolation != Isolation::None;
}

EditorStart editorStart(const EditorCommand& command, const QString& privateFolder) {
    EditorStart start{command.program, ownWindowArguments(command), {}};
    const KnownEditor* known = knownEditor(command.program);
    if (known == nullptr || known->isolation == Isolation::None || privateFolder.isEmpty()) {
        return start;
    }
    const QString entry = QString::fromLatin1(known->dataEntry);
    switch (known->isolation) {
    case Isolation::None:
        break;
    case Isolation::PrivateData:
    case Isolation::PrivateDataAndSettings: {
        const QString data = privateFolder + QStringLiteral("/data");
        linkEntriesExcept(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), data, entry);
        start.environment << QStringLiteral("XDG_DATA_HOME=") + data;
        if (known->isolation == Isolation::PrivateDataAndSettings) {
            start.environment << QStringLiteral("GSETTINGS_BACKEND=memory");
        }
        break;
    }
    case Isolation::PrivateConfig: {
        const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QString config = privateFolder + QStringLiteral("/config");
        linkEntriesExcept(user, config, entry);
        QDir().mkpath(config + u'/' + entry);
        copyWithoutLastFiles(user + u'/' + entry + QStringLiteral("/fp.conf"),
                             config + u'/' + entry + QStringLiteral("/fp.conf"));
        start.environment << QStringLiteral("XDG_CONFIG_HOME=") + config;
        break;
    }
    }
    return start;
}

} // namespace kavrino::toolkit
