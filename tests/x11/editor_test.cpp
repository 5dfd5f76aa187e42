// The hand-off to a text editor under a real X server: our test editor must receive every character exactly.
#include "hand_off_support.h"

#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/handoff.h>
#include <kavrino/toolkit/keys.h>
#include <kavrino/toolkit/platform/qt_desktop.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/FormUtama.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

using namespace kavrino;

using handofftest::RecordingEditor;
using handofftest::windowOf;
using testsupport::FakeNavigator;

// A file's text once it has stopped changing for a while.
QString settledText(const QString& path) {
    return handofftest::settled(
        [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        },
        700, 20000, 50);
}

// Lines of printable characters with CR LF breaks, "+" and braces among them.
QString longText(int size) {
    const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/={}()^%~ ");
    QString text;
    text.reserve(size);
    while (text.size() < size) {
        text +=
            (text.size() % 80 == 78) ? QStringLiteral("\r\n") : QString(alphabet[(text.size() * 7) % alphabet.size()]);
    }
    return text.left(size);
}

class EditorHandOff : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        output = dir.filePath(QStringLiteral("typed.txt"));
        qputenv("KAVRINO_EDITOR",
                QStringLiteral("\"%1\" \"%2\"").arg(QStringLiteral(KAVRINO_TEST_EDITOR), output).toLocal8Bit());
    }
    void TearDown() override {
        for (const qint64 pid : editor.started) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        qunsetenv("KAVRINO_EDITOR");
    }

    qint64 startEditor() { return editor.start(); }

    // What the test editor holds once it stops changing, or the text expected as soon as it holds that.
    QString typedText(const QString& expected) {
        QElapsedTimer timer;
        timer.start();
        QString text;
        while (timer.elapsed() < 10000) {
            QFile file(output);
            if (file.open(QIODevice::ReadOnly)) {
                text = QString::fromUtf8(file.readAll());
                if (text == expected) {
                    return text;
                }
            }
            QTest::qWait(50);
        }
        return text;
    }

    static QString withLineFeeds(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

    QTemporaryDir dir;
    QString output;
    RecordingEditor editor;
};

TEST_F(EditorHandOff, KeyNotationArrivesAsMeant) {
    const qint64 pid = startEditor();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(editor.activate(pid));
    editor.sendKeys(QStringLiteral("1{+}2=3 (a) [b] {{}c{}} {^}{%}{~}{Enter}x~y\tz"));
    EXPECT_EQ(typedText(QStringLiteral("1+2=3 (a) [b] {c} ^%~\nx\ny\tz")),
              QStringLiteral("1+2=3 (a) [b] {c} ^%~\nx\ny\tz"));
}

TEST_F(EditorHandOff, EveryWindows1252CharacterArrives) {
    QString all;
    for (int code = 0x20; code <= 0xFF; ++code) {
        // DEL and the five codes that Windows-1252 leaves unassigned are control characters: no key types them.
        if (code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D) {
            continue;
        }
        all += toolkit::fromAnsi(std::string(1, static_cast<char>(code)));
    }
    // With a "+" the text goes character by character; without, as one string.
    for (const QString& text : {all, QString(all).remove(u'+')}) {
        QFile::remove(output);
        const qint64 pid = startEditor();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(editor.activate(pid));
        for (const QString& keys : toolkit::literalKeystrokes(text)) {
            editor.sendKeys(keys);
        }
        EXPECT_EQ(typedText(text), text);
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
}

// The keys of the X server's keyboard map and their characters, as xkbcomp writes them out.
QStringList keyboardMap() {
    const QString all = handofftest::run(
        QStringLiteral("xkbcomp"), {QStringLiteral("-xkb"), qEnvironmentVariable("DISPLAY"), QStringLiteral("-")});
    QStringList keys;
    for (const QString& line : all.split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("key <"))) {
            keys << line.simplified();
        }
    }
    return keys;
}

// The program ends through _Exit, which runs no destructor: the characters bound to spare keycodes for a hand-off
// must leave the server's keyboard map all the same, once the editor has them. The end runs in a child, this test
// run again.
TEST_F(EditorHandOff, TheProgramsEndGivesTheKeyboardMapBack) {
    if (qEnvironmentVariableIsSet("KAVRINO_TEST_END_OUTPUT")) {
        const QString shared = qEnvironmentVariable("KAVRINO_TEST_END_OUTPUT");
        qputenv("KAVRINO_EDITOR",
                QStringLiteral("\"%1\" \"%2\"").arg(QStringLiteral(KAVRINO_TEST_EDITOR), shared).toLocal8Bit());
        const qint64 pid = editor.start();
        QFile pidFile(shared + QStringLiteral(".pid"));
        if (pidFile.open(QIODevice::WriteOnly)) {
            pidFile.write(QByteArray::number(pid));
            pidFile.close();
        }
        if (pid > 0 && editor.activate(pid)) {
            editor.sendKeys(QStringLiteral("\u00E9\u20AC\u00DF"));
            editor.finish();
        }
        dir.remove();
        toolkit::QtDesktop().quit();
    }
    const QStringList before = keyboardMap();
    ASSERT_FALSE(before.isEmpty());
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--gtest_filter=EditorHandOff.TheProgramsEndGivesTheKeyboardMapBack")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KAVRINO_TEST_END_OUTPUT"), output);
    child.setProcessEnvironment(environment);
    // No pipes: the editor the child starts outlives it.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start();
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    QFile pidFile(output + QStringLiteral(".pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const qint64 pid = pidFile.readAll().toLongLong();
    ASSERT_GT(pid, 0);
    editor.started.push_back(pid);
    EXPECT_EQ(typedText(QStringLiteral("\u00E9\u20AC\u00DF")), QStringLiteral("\u00E9\u20AC\u00DF"));
    QStringList changed;
    for (const QString& key : keyboardMap()) {
        if (!before.contains(key)) {
            changed << key;
        }
    }
    EXPECT_EQ(changed, QStringList());
}

TEST_F(EditorHandOff, NoWindowMeansNoActivation) {
    qputenv("KAVRINO_EDITOR", "true");
    const qint64 pid = startEditor();
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(editor.activate(pid));

    qputenv("KAVRINO_EDITOR", "/nonexistent/editor");
    EXPECT_EQ(editor.start(), 0);
}

TEST_F(EditorHandOff, FocusMovedToAnotherWindowStopsTheTyping) {
    // Another program's window, which takes the focus while a long text is typed.
    const QString otherOutput = dir.filePath(QStringLiteral("other.txt"));
    qint64 otherPid = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral(KAVRINO_TEST_EDITOR), {otherOutput}, QString(), &otherPid));
    editor.started.push_back(otherPid);
    const QString otherWindow = windowOf(otherPid);
    ASSERT_FALSE(otherWindow.isEmpty());

    const QString text = longText(40000);
    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (editor.typing && ++ticks == 20) {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), otherWindow});
        }
    });
    tick.start();
    toolkit::testing::FakeDesktop desktop;
    const toolkit::HandOff handOff =
        toolkit::sendToEditor(editor, desktop, 1, [&](int) { return toolkit::literalKeystrokes(text); });
    tick.stop();

    EXPECT_EQ(handOff.piecesSent, 0);
    EXPECT_EQ(desktop.clipboardClears, 1);
    const QString typed = settledText(output);
    const QString other = settledText(otherOutput);
    // The other window gets at most the one batch that was under way when the focus moved (32 keystrokes, a
    // Return only as its first), and what the two got is the text's start, in order.
    EXPECT_LE(other.size(), 32);
    EXPECT_LE(other.count(u'\n'), 1);
    EXPECT_FALSE(typed.isEmpty());
    EXPECT_LT(typed.size() + other.size(), withLineFeeds(text).size());
    EXPECT_TRUE(withLineFeeds(text).startsWith(typed + other));
    // What the hand-off counts as received surely arrived; the keys it sent include the other window's.
    EXPECT_LE(handOff.typed.received, typed.size());
    EXPECT_EQ(handOff.typed.sent, typed.size() + other.size());
    // Nothing more is typed afterwards.
    EXPECT_FALSE(editor.sendKeys(QStringLiteral("x")));
}

class MessageHandOff : public EditorHandOff {
protected:
    void SetUp() override {
        EditorHandOff::SetUp();
        form = std::make_unique<tools::FormMessage>(toolkit::Services{fakes.dialogs, fakes.clock, fakes.random,
                                                                      fakes.settings, editor, fakes.desktop,
                                                                      fakes.windowShapes},
                                                    navigator);
        form->move(600, 400); // clear of the editors' windows
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        EditorHandOff::TearDown();
    }

    void generate(int mode, int format, const QString& from, const QString& to, const QString& text) {
        form->optJenis->setValue(mode, true);
        form->OptType->setValue(format, true);
        if (mode == 0) {
            form->txtPrivatkey->setText(from);
        }
        form->txtKeyword->setText(to);
        form->txtPlain->setText(text);
        form->cmdEncrypt->click();
    }

    // Sends the result and returns what the editor received, line breaks as CR LF.
    QString sendResult() {
        const QString expected = withLineFeeds(form->txtResult->text());
        const int clears = fakes.desktop.clipboardClears;
        form->cmdSend->click();
        EXPECT_EQ(fakes.desktop.clipboardClears, clears + 1);
        return typedText(expected).replace(u'\n', QStringLiteral("\r\n"));
    }

    toolkit::testing::FakeServices fakes;
    FakeNavigator navigator;
    std::unique_ptr<tools::FormMessage> form;
};

TEST_F(MessageHandOff, StandardResultWithPlusSigns) {
    QString result;
    for (int i = 0; i < 200 && !result.contains(u'+'); ++i) {
        generate(0, 0, QStringLiteral("Ann"), QStringLiteral("Key%1").arg(i), QStringLiteral("message"));
        result = form->txtResult->text();
    }
    ASSERT_TRUE(result.contains(u'+'));
    EXPECT_EQ(sendResult(), result);
}

TEST_F(MessageHandOff, CinderfallResult) {
    generate(0, 1, QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Hello"));
    const QString result = form->txtResult->text();
    EXPECT_EQ(sendResult(), result);
}

TEST_F(MessageHandOff, MultiLineResultWithAccentsAndEuro) {
    const QString texts[] = {
        // No "+": one keystroke string.
        QStringLiteral("Grüße, café: é Ä € 100%~^{x}\r\nzweite Zeile\r\n\r\nEnde"),
        // A "+": one keystroke string per character, so CR and LF arrive in separate calls.
        QStringLiteral("a + b = c\r\né Ä €\r\n+\r\n"),
    };
    for (const QString& text : texts) {
        generate(0, 0, QStringLiteral("Ann"), QStringLiteral("Bob"), text);
        const QString cipher = form->txtResult->text();
        generate(1, 0, QString(), QStringLiteral("Bob"), cipher);
        const QString plain = form->txtResult->text();
        ASSERT_EQ(plain, tools::messageHeader(QStringLiteral("Ann"), QStringLiteral("Bob")) + text);
        EXPECT_EQ(sendResult(), plain);
    }
}

TEST_F(MessageHandOff, TimersRunAndInputWaitsWhileTyping) {
    const QString text = longText(20000);
    form->txtResult->setText(text);
    form->cmdSend->setEnabled(true);

    // A timer of the window keeps ticking while the keys go out; a real click on "Send to Notepad" in the
    // middle waits until the typing has ended instead of starting a second hand-off inside the first.
    int ticksWhileTyping = 0;
    QTimer tick;
    tick.setInterval(0);
    const QPoint button = form->cmdSend->mapToGlobal(form->cmdSend->rect().center());
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (editor.typing && ++ticksWhileTyping == 5) {
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(button.x()), QString::number(button.y()),
                               QStringLiteral("click"), QStringLiteral("1")});
            qputenv("KAVRINO_EDITOR", "/nonexistent/editor"); // the second hand-off finds no editor
        }
    });
    tick.start();
    form->cmdSend->click();
    tick.stop();

    EXPECT_GE(ticksWhileTyping, 100);
    EXPECT_EQ(editor.startsWhileTyping, 0);
    EXPECT_EQ(typedText(withLineFeeds(text)), withLineFeeds(text));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.starts == 2; }, 5000));
    EXPECT_EQ(editor.startsWhileTyping, 0);
    EXPECT_EQ(fakes.desktop.clipboardClears, 2);
}

// The focus goes to another editor in the middle of a list: the other window gets at most one batch of keys, and
// the box counts the lines that arrived whole.
TEST_F(EditorHandOff, PasswordListCutShortSaysHowManyLinesArrived) {
    const QString otherOutput = dir.filePath(QStringLiteral("other.txt"));
    qint64 otherPid = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral(KAVRINO_TEST_EDITOR), {otherOutput}, QString(), &otherPid));
    editor.started.push_back(otherPid);
    const QString otherWindow = windowOf(otherPid);
    ASSERT_FALSE(otherWindow.isEmpty());

    toolkit::testing::FakeServices fakes;
    FakeNavigator navigator;
    tools::FormUtama form(toolkit::Services{fakes.dialogs, fakes.clock, fakes.random, fakes.settings, editor,
                                            fakes.desktop, fakes.windowShapes},
                          navigator);
    QStringList items;
    for (int i = 0; i < 3000; ++i) {
        items << QStringLiteral("pw%1 (%2)").arg(i, 4, 10, QLatin1Char('0')).arg(i * 7919 % 65536, 0, 16).toUpper();
    }
    form.List1->addItems(items);
    form.cmdSend->setEnabled(true);

    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (editor.typing && ++ticks == 30) {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), otherWindow});
        }
    });
    tick.start();
    form.cmdSend->click();
    tick.stop();

    const QString typed = settledText(output);
    const QString other = settledText(otherOutput);
    EXPECT_LE(other.size(), 32);
    const QStringList lines = typed.split(u'\n');
    const qsizetype whole = lines.size() - 1; // the last piece has no line break
    ASSERT_GT(whole, 0);
    ASSERT_LT(whole, 3000);
    EXPECT_EQ(lines.mid(0, whole), items.mid(0, whole));
    // Where the typing stopped, the two windows hold the next line's start between them.
    EXPECT_TRUE((items[whole] + u'\n').startsWith(lines.back() + other))
        << lines.back().toStdString() << " + " << other.toStdString();
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text,
              QStringLiteral("The editor received %1 of 3,000 lines; another window took the keyboard.")
                  .arg(QLocale(QLocale::English).toString(whole)));
}

} // namespace
