#include <kavrino/toolkit/platform/x11_editor.h>

#include "editor_processes.h"
#include "x11_editor_pacing.h"
#include "xlib_catch_up.h"
#include "xlib_keyboard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace kavrino::toolkit {

using namespace pacing;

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
    const auto earlier = [this](const x11::ClientWindow& current) -> const x11::ClientWindow* {
        for (const x11::ClientWindow& window : before_) {
            if (window.id == current.id && window.pid == current.pid) {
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
            waitWithEvents(kFocusPollMs);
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
                waitWithEvents(kTitlePollMs);
            }
            if (!focus(window)) {
                return false;
            }
            // A modifier the user holds (Shift from the click's shortcut...) would change every key; the keys
            // release it if the user has not by then.
            const QDeadlineTimer modifierDeadline(kModifierWaitMs);
            while (session_->modifiersHeld() && !modifierDeadline.hasExpired()) {
                waitWithEvents(kModifierPollMs);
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
        waitWithEvents(kWindowPollMs);
    }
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
