#include <kavrino/toolkit/platform/x11_editor.h>

#include "xlib_catch_up.h"
#include "xlib_keyboard.h"

#include <kavrino/toolkit/keys.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QWindow>

#include <algorithm>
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

constexpr int kWindowWaitMs = 10000;
constexpr int kAfterExitWaitMs = 3000; // for the window of a start that handed over to a running copy
constexpr int kFocusWaitMs = 2000;
constexpr int kTitleWaitMs = 2000;
constexpr int kModifierWaitMs = 1000;
constexpr int kRestoreAfterMs = 5000;
// Keystrokes sent between two checks that the window still has the focus; a Return always comes right after
// a check. A window that takes the focus during a hand-off receives at most this many.
constexpr int kBatch = 32;
// How long the receiver gets to handle the keys already sent before the spare keycodes' bindings change: until
// it answers a ping, or this long when it does not answer pings.
constexpr int kRebindWaitMs = 200;
constexpr int kCatchUpWaitMs = 10000;
// A mark for the receiver and the window manager every so many keystrokes, and how many may be open: enough to
// keep keys on the way while the answers come back, few enough that neither falls more than a fraction of a
// second behind (openbox answered within milliseconds after 9,999 passwords into mousepad; with 32 open, it lagged
// a third of a second).
constexpr qint64 kMarkEvery = 128;
constexpr int kOpenMarks = 8;

// Lets the program repaint and run its timers for a while; input to its own windows waits.
void waitWithEvents(int ms) {
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void yieldWithoutInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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

constexpr char kPrivatePrefix[] = "kavrino-editor-";

} // namespace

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

X11Editor::X11Editor() {
    restoreTimer_.setSingleShot(true);
    restoreTimer_.setInterval(kRestoreAfterMs);
    QObject::connect(&restoreTimer_, &QTimer::timeout, &restoreTimer_, [this] { restoreWhenHandled(); });
    wakeTimer_.setSingleShot(true);
    wakeTimer_.setInterval(0);
    QObject::connect(&wakeTimer_, &QTimer::timeout, &wakeTimer_, [this] { wakeHeldInput(); });
}

X11Editor::~X11Editor() {
    takeFocusAgain();
}

x11::KeyboardSession* X11Editor::session() {
    if (!sessionTried_) {
        sessionTried_ = true;
        session_ = x11::KeyboardSession::open();
    }
    return session_.get();
}

qint64 X11Editor::start() {
    afterCarriageReturn_ = false;
    target_ = 0;
    before_.clear();
    const std::optional<EditorCommand> command = findEditorCommand();
    if (!command) {
        return 0;
    }
    if (x11::KeyboardSession* keyboard = session()) {
        before_ = keyboard->clientWindows();
    }
    const QFileInfo program(command->program);
    programPath_ = program.canonicalFilePath();
    programName_ = program.fileName();

    // The private folders of earlier starts stay while their editor runs; a start cleans up after the others.
    QString folder;
    if (needsPrivateFolder(command->program)) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        removeLeftoverEditorFolders(base);
        QTemporaryDir made(base + u'/' + QString::fromLatin1(kPrivatePrefix) + QStringLiteral("XXXXXX"));
        if (!made.isValid()) {
            return 0; // started without one, it could reopen the user's files
        }
        made.setAutoRemove(false);
        folder = made.path();
    }
    const EditorStart how = editorStart(*command, folder);
    QProcess process;
    process.setProgram(how.program);
    process.setArguments(how.arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : how.environment) {
        const qsizetype eq = setting.indexOf(u'=');
        environment.insert(setting.left(eq), setting.mid(eq + 1));
    }
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        if (!folder.isEmpty()) {
            removeWithoutFollowing(folder);
        }
        return 0;
    }
    if (!folder.isEmpty()) {
        QFile pidFile(folder + QStringLiteral("/pid"));
        if (pidFile.open(QIODevice::WriteOnly)) {
            pidFile.write(QByteArray::number(pid));
        }
    }
    return pid;
}

bool X11Editor::sameProgram(const x11::ClientWindow& window) const {
    const auto named = [this](const QString& name) {
        return !name.isEmpty() && name.compare(programName_, Qt::CaseInsensitive) == 0;
    };
    if (named(QString::fromStdString(window.instance)) || named(QString::fromStdString(window.className))) {
        return true;
    }
    if (window.pid <= 0) {
        return false;
    }
    const QString exe = executableOf(window.pid);
    return (!exe.isEmpty() && exe == programPath_) || named(QFileInfo(exe).fileName()) ||
           (!programName_.isEmpty() && commandNameOf(window.pid) == programName_.left(15));
}

// The window of the start: one of the started process (or of a process it started), else one of the same
// program that appeared since, else one the user had that became the focused one with a new title (a new
// document in it). A window the user already had is never taken as it was.
unsigned long X11Editor::findStartedWindow(qint64 taskId) {
    x11::KeyboardSession& keyboard = *session_;
    const std::vector<x11::ClientWindow> now = keyboard.clientWindows();
    // The server hands the ids of a client that went away to the next one: a window is the same only with
    // the same owner too.
    const auto earlier = [this](const x11::ClientWindow& now) -> const x11::ClientWindow* {
        for (const x11::ClientWindow& window : before_) {
            if (window.id == now.id && window.pid == now.pid) {
                return &window;
            }
        }
        return nullptr;
    };
    // The process tree is read from all of /proc: only once a new window is there to match it against.
    std::optional<std::vector<long>> tree;
    for (const x11::ClientWindow& window : now) {
        if (earlier(window)) {
            continue;
        }
        if (!tree) {
            tree = processTree(static_cast<long>(taskId));
        }
        if (std::find(tree->begin(), tree->end(), window.pid) != tree->end()) {
            return window.id;
        }
    }
    for (const x11::ClientWindow& window : now) {
        if (!earlier(window) && sameProgram(window)) {
            return window.id;
        }
    }
    for (const x11::ClientWindow& window : now) {
        const x11::ClientWindow* was = earlier(window);
        if (was != nullptr && was->title != window.title && sameProgram(window) && keyboard.hasFocus(window.id)) {
            return window.id;
        }
    }
    return 0;
}

QString X11Editor::titleOf(unsigned long window) {
    for (const x11::ClientWindow& client : session_->clientWindows()) {
        if (client.id == window) {
            return QString::fromStdString(client.title);
        }
    }
    return {};
}

bool X11Editor::focus(unsigned long window) {
    x11::KeyboardSession& keyboard = *session_;
    for (const bool direct : {false, true}) {
        if (!direct && !keyboard.windowManagerActivates()) {
            continue;
        }
        keyboard.requestFocus(window, direct);
        QElapsedTimer waited;
        waited.start();
        while (!keyboard.hasFocus(window)) {
            if (waited.elapsed() >= kFocusWaitMs) {
                break;
            }
            waitWithEvents(20);
        }
        if (keyboard.hasFocus(window)) {
            return true;
        }
    }
    return false;
}

bool X11Editor::activate(qint64 taskId) {
    target_ = 0;
    sent_ = 0;
    received_ = 0;
    markedAt_ = 0;
    if (session() == nullptr || taskId <= 0) {
        return false;
    }
    // A click on one of our windows during the typing must neither take the keyboard from the editor nor stop
    // the typing: it waits, as all input to them does, until the typing ends.
    refuseFocus();
    const QDeadlineTimer deadline(kWindowWaitMs);
    QDeadlineTimer afterExit = QDeadlineTimer::Forever;
    for (;;) {
        const bool alive = processRuns(static_cast<long>(taskId));
        if (const unsigned long window = findStartedWindow(taskId)) {
            // A window that shows a document of the user's (a session or files the editor reopened) gets
            // nothing. Some editors name the document only after the window shows.
            const QDeadlineTimer titleDeadline(kTitleWaitMs);
            while (!looksUntitled(programPath_, titleOf(window))) {
                if (titleDeadline.hasExpired()) {
                    return false;
                }
                waitWithEvents(50);
            }
            if (!focus(window)) {
                return false;
            }
            // A modifier the user holds (Shift from the click's shortcut...) would change every key; the keys
            // release it if the user has not by then.
            const QDeadlineTimer modifierDeadline(kModifierWaitMs);
            while (session_->modifiersHeld() && !modifierDeadline.hasExpired()) {
                waitWithEvents(20);
            }
            target_ = window;
            sinceCheck_ = kBatch;
            session_->reloadKeyboardMap();
            return true;
        }
        if (!alive && afterExit.isForever()) {
            afterExit.setRemainingTime(kAfterExitWaitMs);
        }
        if (deadline.hasExpired() || afterExit.hasExpired()) {
            return false;
        }
        waitWithEvents(50);
    }
}

void X11Editor::waitUntilHandled() {
    x11::KeyboardSession& keyboard = *session_;
    const long token = keyboard.ping(target_);
    if (token == 0) {
        waitWithEvents(kRebindWaitMs);
        return;
    }
    QElapsedTimer waited;
    waited.start();
    while (!keyboard.answered(token) && waited.elapsed() < kCatchUpWaitMs) {
        waitWithEvents(10);
    }
}

// The spare keycodes get their empty mapping back once the receiver has handled every key sent to it (it may lag
// far behind a fast sender), or when it does not answer pings, at once.
void X11Editor::restoreWhenHandled() {
    if (!session_) {
        return;
    }
    if (restoreToken_ == 0) {
        restoreToken_ = lastTarget_ != 0 ? session_->ping(lastTarget_) : 0;
        restoreWait_.start();
    }
    if (restoreToken_ == 0 || session_->answered(restoreToken_) || restoreWait_.elapsed() > kCatchUpWaitMs * 6) {
        restoreToken_ = 0;
        session_->restoreKeyboard();
        return;
    }
    restoreTimer_.start(100);
}

void X11Editor::stopTyping() {
    target_ = 0;
    if (catchUp_) {
        catchUp_->clear();
    }
    restoreTimer_.stop();
    restoreToken_ = 0;
    session_->restoreKeyboard();
}

// Input to our windows waits while we type, in Qt's queue of X events; Qt looks at that queue again only when
// another X event arrives, which may take long when the user does nothing (a click held during the typing ran
// seconds later, or not at all). Once the typing is over, a change of a property of ours is that event.
void X11Editor::wakeHeldInput() {
    if (typing_ || session_ == nullptr) {
        return; // between two batches of one hand-off; the last one wakes it
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() != nullptr) {
            session_->touch(window->winId());
            return;
        }
    }
}

bool X11Editor::sendKeys(const QString& keys) {
    if (target_ == 0 || session_ == nullptr) {
        return false;
    }
    typing_ = true;
    const struct TypingEnds {
        X11Editor& editor;
        ~TypingEnds() {
            editor.typing_ = false;
            editor.wakeTimer_.start();
        }
    } typingEnds{*this};
    x11::KeyboardSession& keyboard = *session_;
    restoreTimer_.stop();
    restoreToken_ = 0;
    lastTarget_ = target_;
    using Named = x11::TypedKey::Named;
    std::vector<x11::TypedKey> typed;
    for (const KeyStroke& stroke : parseKeys(keys)) {
        x11::TypedKey key;
        key.shift = stroke.shift;
        key.control = stroke.control;
        key.alt = stroke.alt;
        const bool carriageReturn = stroke.special == KeyStroke::Special::None && stroke.character == u'\r';
        const bool lineFeed = stroke.special == KeyStroke::Special::None && stroke.character == u'\n';
        const bool skip = lineFeed && afterCarriageReturn_; // CR LF is one line break, also across calls
        afterCarriageReturn_ = carriageReturn;
        if (skip) {
            continue;
        }
        switch (stroke.special) {
        case KeyStroke::Special::None:
            if (carriageReturn || lineFeed) {
                key.named = Named::Return;
            } else if (stroke.character == u'\t') {
                key.named = Named::Tab;
            } else if (stroke.character.isSurrogate()) {
                continue;
            } else {
                key.character = stroke.character.unicode();
            }
            break;
        case KeyStroke::Special::Enter:
            key.named = Named::Return;
            break;
        case KeyStroke::Special::Tab:
            key.named = Named::Tab;
            break;
        case KeyStroke::Special::Backspace:
            key.named = Named::BackSpace;
            break;
        case KeyStroke::Special::Delete:
            key.named = Named::Delete;
            break;
        case KeyStroke::Special::Escape:
            key.named = Named::Escape;
            break;
        case KeyStroke::Special::Home:
            key.named = Named::Home;
            break;
        case KeyStroke::Special::End:
            key.named = Named::End;
            break;
        case KeyStroke::Special::Left:
            key.named = Named::Left;
            break;
        case KeyStroke::Special::Right:
            key.named = Named::Right;
            break;
        case KeyStroke::Special::Up:
            key.named = Named::Up;
            break;
        case KeyStroke::Special::Down:
            key.named = Named::Down;
            break;
        case KeyStroke::Special::PageUp:
            key.named = Named::PageUp;
            break;
        case KeyStroke::Special::PageDown:
            key.named = Named::PageDown;
            break;
        case KeyStroke::Special::Insert:
            key.named = Named::Insert;
            break;
        }
        typed.push_back(key);
    }

    std::size_t next = 0;
    while (next < typed.size()) {
        const bool isReturn = typed[next].named == Named::Return;
        if (sinceCheck_ >= kBatch || isReturn) {
            // Repaint and timers between batches; then the check, as close to the keys as it can be.
            yieldWithoutInput();
            if (!keyboard.hasFocus(target_)) {
                stopTyping();
                return false;
            }
            received_ = sent_;
            sinceCheck_ = 0;
            if (!keepPace()) {
                stopTyping();
                return false;
            }
        }
        // This batch: up to the next Return (which starts a batch of its own) or the batch size.
        std::size_t end = next + 1;
        while (end < typed.size() && end - next < static_cast<std::size_t>(kBatch - sinceCheck_) &&
               typed[end].named != Named::Return) {
            ++end;
        }
        const std::size_t done = keyboard.type(typed.data() + next, end - next);
        sinceCheck_ += static_cast<int>(done);
        sent_ += static_cast<qint64>(done);
        next += done;
        if (next < end) {
            // Every spare keycode is bound. The receiver reads the bindings when it handles the keys already
            // sent, which may be well after they were sent: none may change before it has caught up.
            waitUntilHandled();
            keyboard.recycleBindings();
            sinceCheck_ = kBatch;
        }
    }
    restoreTimer_.start(kRestoreAfterMs);
    return true;
}

// Keeps the receiver and the window manager close behind the keys: right after a focus check, whose round trip put
// every key sent so far ahead at the server, a new mark; then it waits while too many are open. False when the
// window lost the focus meanwhile (an editor closed while we wait for it answers nothing).
bool X11Editor::keepPace() {
    if (!catchUpTried_) {
        catchUpTried_ = true;
        catchUp_ = x11::CatchUp::open();
    }
    if (!catchUp_ || target_ == 0) {
        return true;
    }
    if (sent_ - markedAt_ >= kMarkEvery) {
        catchUp_->mark(target_);
        markedAt_ = sent_;
    }
    QElapsedTimer waited;
    waited.start();
    qint64 nextCheck = 100;
    while (catchUp_->pendingMarks() > kOpenMarks) {
        yieldWithoutInput();
        catchUp_->awaitAnswers(1);
        if (waited.elapsed() >= nextCheck) {
            if (!session_->hasFocus(target_)) {
                return false;
            }
            nextCheck = waited.elapsed() + 100;
        }
    }
    return true;
}

void X11Editor::refuseFocus() {
    if (!refusing_.empty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() != nullptr) {
            refusing_.emplace_back(window, window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
            window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
        }
    }
}

void X11Editor::takeFocusAgain() {
    for (const auto& [window, refused] : refusing_) {
        if (window) {
            window->setFlag(Qt::WindowDoesNotAcceptFocus, refused);
        }
    }
    refusing_.clear();
}

Editor::Typed X11Editor::finish() {
    // Every key handled at the server before our windows may take the focus again.
    if (session_) {
        session_->settle();
    }
    // The keys after the last check reached the window if it has the focus still.
    if (target_ != 0 && session_ && session_->hasFocus(target_)) {
        received_ = sent_;
    }
    target_ = 0;
    if (catchUp_) {
        catchUp_->clear();
    }
    takeFocusAgain();
    return {sent_, received_};
}

} // namespace kavrino::toolkit
