// The hand-off into the desktop editors themselves, as a user has them: on an X server of its own with a window
// manager (openbox) and a D-Bus session (the test runs inside dbus-run-session), with the user's editor already
// open on a file of theirs that its last session held. The text must arrive whole in a new, empty document of
// its own; the user's document, file and session must never see it.
#include "../support/text_files.h"
#include "hand_off_support.h"
#include "keyboard_state.h"

#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/FormUtama.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

namespace {

using namespace kavrino;

using handofftest::RecordingEditor;
using handofftest::run;
using handofftest::settledTitleOf;
using handofftest::titleOf;
using testsupport::FakeNavigator;
using testsupport::readFile;
using testsupport::writeFile;

const QString kUserText = QStringLiteral("The user's own text\n");

QString xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments);
}

QString focusedWindow() {
    return xdotool({QStringLiteral("getwindowfocus")});
}

bool processRuns(qint64 pid) {
    const QString stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    return !stat.isEmpty() && !stat.contains(QStringLiteral(") Z"));
}

// The shown windows whose title matches, with their titles.
QStringList windowsNamed(const QString& pattern) {
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
        .split(u'\n', Qt::SkipEmptyParts);
}

QStringList windowsOf(qint64 pid) {
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(pid)})
        .split(u'\n', Qt::SkipEmptyParts);
}

QString waitForWindowNamed(const QString& pattern, int ms = 30000) {
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList windows = windowsNamed(pattern);
            found = windows.isEmpty() ? QString() : windows.front();
            return !found.isEmpty();
        },
        ms);
    return found;
}

// The window's text, read through select-all and copy, once it equals the expected text or no longer changes.
QString textOf(const QString& window, const QString& expected) {
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    QString text;
    QString last;
    int same = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        // On a busy machine the window manager may not have handed the window the focus yet: keys sent now would
        // copy another window's text.
        if (focusedWindow() != window) {
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
            // A GTK 4 window that ignores the window manager's offer of the focus keeps it away; it is set at it.
            if (focusedWindow() != window) {
                xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            }
            QTest::qWait(150);
            continue;
        }
        run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"),
                                      QStringLiteral("/dev/null")});
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        QTest::qWait(150);
        text = run(QStringLiteral("xclip"),
                   {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        if (text == expected.trimmed()) {
            return expected;
        }
        same = text == last ? same + 1 : 0;
        if (same >= 8) {
            break;
        }
        last = text;
        QTest::qWait(150);
    }
    return text;
}

// The files under the folder (links not followed) that hold the text.
QStringList filesHolding(const QString& folder, const QString& text) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) {
            found << path;
        }
    }
    return found;
}

// openbox on the test's own X server, for all its tests.
class WindowManager : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        openbox.setProcessEnvironment(environment);
        openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(openbox.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return run(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id"));
            },
            10000))
            << "openbox came up";
    }
    void TearDown() override {
        openbox.terminate();
        openbox.waitForFinished(3000);
    }

private:
    QTemporaryDir config;
    QProcess openbox;
};

[[maybe_unused]] ::testing::Environment* const windowManager = ::testing::AddGlobalTestEnvironment(new WindowManager);

struct EditorCase {
    const char* program;
    const char* titleSuffix; // how the editor's windows end their titles (a regular expression)
    bool restoresSessions;   // with the user's settings below, a plain start reopens the last session's file
};

class RealEditor : public ::testing::TestWithParam<EditorCase> {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run inside dbus-run-session";
        program = QStandardPaths::findExecutable(QString::fromLatin1(GetParam().program));
        ASSERT_FALSE(program.isEmpty()) << "scripts/install-deps.sh installs " << GetParam().program;
        ASSERT_TRUE(dir.isValid());
        // A user of our own: home, settings (a key file instead of dconf, so that the test can write them),
        // data and runtime folders, never the developer's.
        home = dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        for (const auto& [name, folder] : {std::pair{"XDG_CONFIG_HOME", ".config"},
                                           {"XDG_DATA_HOME", ".local/share"},
                                           {"XDG_CACHE_HOME", ".cache"},
                                           {"XDG_STATE_HOME", ".local/state"}}) {
            QDir().mkpath(home + u'/' + QString::fromLatin1(folder));
            qputenv(name, (home + u'/' + QString::fromLatin1(folder)).toLocal8Bit());
        }
        runtime = dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("GSETTINGS_BACKEND", "keyfile");
        // Every editor that can reopen its last session's files does.
        writeFile(home + QStringLiteral("/.config/glib-2.0/settings/keyfile"),
                  "[org/xfce/mousepad/preferences/file]\nsession-restore='always'\n"
                  "[org/gnome/TextEditor]\nrestore-session=true\n");
        writeFile(home + QStringLiteral("/.config/featherpad/fp.conf"), "[text]\nsaveLastFilesList=true\n");
        userFile = home + QStringLiteral("/user.txt");
        writeFile(userFile, kUserText.toUtf8());

        const toolkit::Services services{fakes.dialogs, fakes.clock,   fakes.random,      fakes.settings,
                                         editor,        fakes.desktop, fakes.windowShapes};
        message = std::make_unique<tools::FormMessage>(services, navigator);
        message->move(700, 0);
        passwords = std::make_unique<tools::FormUtama>(services, navigator);
        passwords->move(700, 500);
        qputenv("KAVRINO_EDITOR", GetParam().program);
    }

    void TearDown() override {
        message.reset();
        passwords.reset();
        endEditors();
        qunsetenv("KAVRINO_EDITOR");
    }

    // Starts the editor as the user does; its processes are ended after the test.
    qint64 startAsUser(const QStringList& arguments) {
        qint64 pid = 0;
        EXPECT_TRUE(QProcess::startDetached(program, arguments, home, &pid));
        users.push_back(pid);
        return pid;
    }

    QString userWindowPattern() const {
        return QStringLiteral("user\\.txt.*") + QString::fromLatin1(GetParam().titleSuffix);
    }

    // Quits the editor from the window as a user does (Ctrl+Q), so that it keeps its session; ends it when it
    // asks something instead.
    void quitFrom(const QString& window) {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
        if (!QTest::qWaitFor([&] { return std::none_of(users.begin(), users.end(), processRuns); }, 5000)) {
            endEditors();
        }
    }

    void endEditors() {
        for (const qint64 pid : users) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        for (const qint64 pid : editor.started) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        (void)QTest::qWaitFor(
            [&] {
                return std::none_of(users.begin(), users.end(), processRuns) &&
                       std::none_of(editor.started.begin(), editor.started.end(), processRuns);
            },
            5000);
    }

    // The user's editor open on their file, which its last session held.
    QString openUsersEditor() {
        startAsUser({userFile});
        const QString first = waitForWindowNamed(userWindowPattern());
        EXPECT_FALSE(first.isEmpty());
        QTest::qWait(1500); // the editors note their session a moment after the file opens
        quitFrom(first);
        startAsUser({});
        if (GetParam().restoresSessions) {
            QString window = waitForWindowNamed(userWindowPattern());
            QTest::qWait(2000); // as a user would: the editor settles and notes its session again
            return window;
        }
        EXPECT_FALSE(waitForWindowNamed(QString::fromLatin1(GetParam().titleSuffix)).isEmpty());
        startAsUser({userFile});
        return waitForWindowNamed(userWindowPattern());
    }

    QString sendMessage() { return handofftest::sendMessage(*message); }

    QString sendPasswords(int count) {
        QStringList items;
        for (int i = 0; i < count; ++i) {
            items << QStringLiteral("aB%1+x/9q{Zz}^%~ (%2)")
                         .arg(i)
                         .arg(QString::number(0x1F2E3D4C + i * 7919, 16).toUpper());
        }
        passwords->List1->clear();
        passwords->List1->addItems(items);
        passwords->cmdSend->setEnabled(true);
        passwords->cmdSend->click();
        return items.join(u'\n') + u'\n';
    }

    QTemporaryDir dir;
    QString program;
    QString home;
    QString runtime;
    QString userFile;
    toolkit::testing::FakeServices fakes;
    FakeNavigator navigator;
    RecordingEditor editor;
    std::vector<qint64> users;
    std::unique_ptr<tools::FormMessage> message;
    std::unique_ptr<tools::FormUtama> passwords;
};

TEST_P(RealEditor, ANewEmptyDocumentOfItsOwnAndTheUsersLeftAlone) {
    const QString userWindow = openUsersEditor();
    ASSERT_FALSE(userWindow.isEmpty()) << "the user's editor shows their file";
    const QString userTitle = settledTitleOf(userWindow);

    const QString result = sendMessage();
    EXPECT_EQ(fakes.desktop.clipboardClears, 1);
    const QString first = focusedWindow();
    EXPECT_NE(first, userWindow);
    EXPECT_EQ(textOf(first, result), result);

    const QString list = sendPasswords(3);
    EXPECT_EQ(fakes.desktop.clipboardClears, 2);
    const QString second = focusedWindow();
    EXPECT_NE(second, userWindow);
    EXPECT_NE(second, first);
    EXPECT_EQ(textOf(second, list), list);

    // The user's document got no keystroke, their file is as it was.
    EXPECT_EQ(titleOf(userWindow), userTitle);
    EXPECT_EQ(textOf(userWindow, kUserText), kUserText);
    EXPECT_EQ(readFile(userFile), kUserText);

    // The user quits their editor; nothing of the text is in their folders, and the next plain start shows
    // their own session only.
    quitFrom(userWindow);
    endEditors();
    const QString marker = result.left(24);
    EXPECT_EQ(filesHolding(home, marker), QStringList());
    EXPECT_EQ(filesHolding(home, QStringLiteral("aB1+x/9q")), QStringList());
    const qint64 next = startAsUser({});
    QStringList windows;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(windows = windowsOf(next)).isEmpty(); }, 15000));
    QTest::qWait(1000);
    for (const QString& window : windowsOf(next)) {
        const QString title = titleOf(window);
        const QString text = textOf(window, GetParam().restoresSessions ? kUserText : QString());
        EXPECT_FALSE(text.contains(marker)) << title.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("aB1+x/9q"))) << title.toStdString();
        if (GetParam().restoresSessions) {
            EXPECT_EQ(text, kUserText) << title.toStdString();
        }
    }
    EXPECT_EQ(readFile(userFile), kUserText);
}

// Started on a file, the editor's window names that file: the hand-off types nothing into it.
TEST_P(RealEditor, AWindowThatShowsAFileGetsNothing) {
    qputenv("KAVRINO_EDITOR", (QString::fromLatin1(GetParam().program) + u' ' + userFile).toLocal8Bit());
    const qint64 task = editor.start();
    ASSERT_GT(task, 0);
    EXPECT_FALSE(editor.activate(task));
    EXPECT_FALSE(editor.sendKeys(QStringLiteral("typed")));
    ASSERT_FALSE(waitForWindowNamed(userWindowPattern()).isEmpty());
    QTest::qWait(500);
    EXPECT_EQ(titleOf(waitForWindowNamed(userWindowPattern())).startsWith(u'*'), false);
    EXPECT_EQ(readFile(userFile), kUserText);
}

// Caps Lock and Num Lock on, Shift held when the hand-off starts: the letters keep their case, and the locks are
// on again afterwards.
class LockedKeyboard : public RealEditor {
protected:
    void TearDown() override {
        run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("shift")});
        keyboardtest::setLocks(false, false);
        RealEditor::TearDown();
    }
};

TEST_P(LockedKeyboard, EveryCharacterArrivesAsMeant) {
    keyboardtest::setLocks(true, true);
    ASSERT_TRUE(keyboardtest::lockState().capsLock);

    xdotool({QStringLiteral("keydown"), QStringLiteral("shift")});
    ASSERT_TRUE(keyboardtest::lockState().shiftHeld);
    const QString result = sendMessage();
    EXPECT_EQ(textOf(focusedWindow(), result), result);
    EXPECT_TRUE(keyboardtest::lockState().capsLock);
    EXPECT_TRUE(keyboardtest::lockState().numLock);

    xdotool({QStringLiteral("keydown"), QStringLiteral("shift")});
    const QString list = sendPasswords(200);
    EXPECT_EQ(textOf(focusedWindow(), list), list);
    EXPECT_TRUE(keyboardtest::lockState().capsLock);
    EXPECT_TRUE(keyboardtest::lockState().numLock);
    EXPECT_EQ(fakes.desktop.clipboardClears, 2);
}

INSTANTIATE_TEST_SUITE_P(Desktop, LockedKeyboard,
                         ::testing::Values(EditorCase{"mousepad", "Mousepad$", true},
                                           EditorCase{"featherpad", "", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.program); });

INSTANTIATE_TEST_SUITE_P(Desktop, RealEditor,
                         ::testing::Values(EditorCase{"mousepad", "Mousepad$", true},
                                           EditorCase{"gedit", "gedit$", false}, EditorCase{"pluma", "Pluma$", false},
                                           EditorCase{"featherpad", "", true},
                                           EditorCase{"gnome-text-editor", "Text Editor$", true}),
                         [](const auto& testInfo) {
                             QString name = QString::fromLatin1(testInfo.param.program);
                             return name.remove(u'-').toStdString();
                         });

} // namespace
