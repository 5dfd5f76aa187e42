// The editor hand-off on a desktop session (run inside its own D-Bus session), where editors run as one
// instance: with a document already open, every hand-off arrives whole in a new document and the open one is
// left as it was.
#include "../support/text_files.h"
#include "hand_off_support.h"

#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/FormUtama.h>

#include <QApplication>
#include <QDir>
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
using handofftest::titleOf;
using handofftest::windowOf;
using testsupport::FakeNavigator;
using testsupport::readFile;

// The text of the window that has the focus, read back through select-all and copy, once it equals the
// expected text or no longer changes.
QString focusedMousepadText(const QString& expected) {
    QString text;
    QString last;
    QElapsedTimer timer;
    timer.start();
    int same = 0;
    while (timer.elapsed() < 20000) {
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        QTest::qWait(100);
        text = run(QStringLiteral("xclip"),
                   {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        if (text == expected.trimmed()) {
            return expected;
        }
        same = text == last ? same + 1 : 0;
        if (same >= 10) {
            break;
        }
        last = text;
        QTest::qWait(100);
    }
    return text;
}

class DesktopHandOff : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run inside dbus-run-session";
        // Editors keep sessions and settings: this test's own, not the user's.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            QDir(dir.path()).mkpath(QString::fromLatin1(name));
            qputenv(name, dir.filePath(QString::fromLatin1(name)).toLocal8Bit());
        }
        existing = dir.filePath(QStringLiteral("existing.txt"));
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("The user's own text\n");
        file.close();
        const toolkit::Services services{fakes.dialogs, fakes.clock,   fakes.random,      fakes.settings,
                                         editor,        fakes.desktop, fakes.windowShapes};
        message = std::make_unique<tools::FormMessage>(services, navigator);
        message->move(600, 0);
        passwords = std::make_unique<tools::FormUtama>(services, navigator);
        passwords->move(600, 500);
    }
    void TearDown() override {
        message.reset();
        passwords.reset();
        for (const qint64 pid : editor.started) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        for (const qint64 pid : others) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        qunsetenv("KAVRINO_EDITOR");
    }

    // The user's editor, already open on a document of theirs.
    qint64 openExisting(const QString& program, const QStringList& arguments) {
        qint64 pid = 0;
        EXPECT_TRUE(QProcess::startDetached(program, arguments, QString(), &pid));
        others.push_back(pid);
        return pid;
    }

    QString sendMessage() { return handofftest::sendMessage(*message); }

    QString sendPasswords() {
        const QStringList items = {QStringLiteral("aB3+x/9q (1F2E3D4C)"), QStringLiteral("qwerty12 (DEADBEEF)"),
                                   QStringLiteral("^%~{}()! (0)")};
        passwords->List1->addItems(items);
        passwords->cmdSend->setEnabled(true);
        passwords->cmdSend->click();
        return items.join(u'\n') + u'\n';
    }

    QTemporaryDir dir;
    QString existing;
    toolkit::testing::FakeServices fakes;
    FakeNavigator navigator;
    RecordingEditor editor;
    std::vector<qint64> others;
    std::unique_ptr<tools::FormMessage> message;
    std::unique_ptr<tools::FormUtama> passwords;
};

TEST_F(DesktopHandOff, MousepadAlreadyOpen) {
    const QString mousepad = QStandardPaths::findExecutable(QStringLiteral("mousepad"));
    ASSERT_FALSE(mousepad.isEmpty()) << "scripts/install-deps.sh installs mousepad";
    const qint64 pid = openExisting(mousepad, {existing});
    const QString window = windowOf(pid);
    ASSERT_FALSE(window.isEmpty());
    QString title;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (title = titleOf(window)).contains(QStringLiteral("existing.txt")); }, 10000))
        << title.toStdString();
    ASSERT_FALSE(title.startsWith(u'*')) << title.toStdString();
    qputenv("KAVRINO_EDITOR", "mousepad");

    const QString result = sendMessage();
    EXPECT_EQ(fakes.desktop.clipboardClears, 1);
    ASSERT_EQ(editor.started.size(), 1u);
    EXPECT_NE(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}), window);
    EXPECT_EQ(focusedMousepadText(result), result);

    const QString list = sendPasswords();
    EXPECT_EQ(fakes.desktop.clipboardClears, 2);
    EXPECT_EQ(editor.started.size(), 2u);
    EXPECT_EQ(focusedMousepadText(list), list);

    // The user's document got no keystroke: its title has no mark of a change, and it is still the only one.
    EXPECT_EQ(titleOf(window), title);
    EXPECT_EQ(readFile(existing), QStringLiteral("The user's own text\n"));
}

// Our test editor as a one-instance program: a start hands over to the running copy and exits. With tabs, the
// running copy opens the new document in a new tab of the window the user has, which comes forward.
class OneInstanceEditor : public DesktopHandOff, public ::testing::WithParamInterface<bool> {};

TEST_P(OneInstanceEditor, AlreadyOpen) {
    const bool tabs = GetParam();
    const QString instance = QStringLiteral("kavrino-test-editor-%1").arg(QCoreApplication::applicationPid());
    const QStringList mode = tabs ? QStringList{QStringLiteral("--tabs")} : QStringList();
    const qint64 pid =
        openExisting(QStringLiteral(KAVRINO_TEST_EDITOR), QStringList{QStringLiteral("--single-instance"), instance} +
                                                              mode + QStringList{QStringLiteral("--open"), existing});
    ASSERT_FALSE(windowOf(pid).isEmpty());

    const auto handOffTo = [&](const QString& output) {
        qputenv("KAVRINO_EDITOR", QStringLiteral("\"%1\" --single-instance %2 %3 \"%4\"")
                                      .arg(QStringLiteral(KAVRINO_TEST_EDITOR), instance, mode.join(u' '), output)
                                      .toLocal8Bit());
    };
    const auto arrived = [](const QString& path, const QString& expected) {
        return QTest::qWaitFor([&] { return readFile(path) == expected; }, 10000) ? expected : readFile(path);
    };

    const QString first = dir.filePath(QStringLiteral("first.txt"));
    handOffTo(first);
    const QString result = sendMessage();
    EXPECT_EQ(arrived(first, result), result);

    const QString second = dir.filePath(QStringLiteral("second.txt"));
    handOffTo(second);
    const QString list = sendPasswords();
    EXPECT_EQ(arrived(second, list), list);

    // The started copies handed over and ended; the running one kept the user's text as it was.
    for (const qint64 started : editor.started) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QString stat = readFile(QStringLiteral("/proc/%1/stat").arg(started));
                return stat.isEmpty() || stat.contains(QStringLiteral(") Z"));
            },
            5000));
    }
    QTest::qWait(300);
    EXPECT_EQ(readFile(existing), QStringLiteral("The user's own text\n"));
    EXPECT_EQ(fakes.desktop.clipboardClears, 2);
}

INSTANTIATE_TEST_SUITE_P(Desktop, OneInstanceEditor, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "Tabs" : "Windows"; });

} // namespace
