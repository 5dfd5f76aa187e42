// Keystrokes a second into a text editor: the hand-off of a 20,000-character text in lines of 76 (with "+" signs,
// so one keystroke string per character, as the tool windows send a Standard result) against
// `xdotool type --delay 0` of the same text into the same editor, in one run. Each is timed from the first key until
// every character has arrived in the editor. Run it on an X display (bench/run-editor.sh starts one).
//
// `bench_editor real`: 9,999 passwords with their CRC-32, as the Password Generator sends them, into the editor
// that KAVRINO_EDITOR names (a real one, under a window manager): the time from the first key until the editor
// holds the whole list, and the window manager's answer time to a round trip 1 s after the last key.
#include <kavrino/engine/crc.h>
#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/handoff.h>
#include <kavrino/toolkit/keys.h>
#include <kavrino/toolkit/platform/x11_editor.h>
#include <kavrino/toolkit/platform/x11_window_manager.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

#include <algorithm>
#include <cstdio>

namespace {

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Milliseconds from now until the file holds the text; -1 when it does not within a minute.
double waitForText(const QString& path, const QString& text, const QElapsedTimer& since) {
    while (since.elapsed() < 60000) {
        if (readFile(path) == text) {
            return static_cast<double>(since.nsecsElapsed()) / 1e6;
        }
        QThread::msleep(5);
    }
    return -1;
}

QString windowOf(qint64 pid) {
    for (int i = 0; i < 100; ++i) {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--pid"), QString::number(pid)});
        search.waitForFinished();
        const QString found = QString::fromLatin1(search.readAllStandardOutput()).trimmed();
        if (!found.isEmpty()) {
            return found.split(u'\n').front();
        }
        QThread::msleep(100);
    }
    return {};
}

double ours(const QStringList& lines, const QString& output) {
    const QString text = lines.join(QStringLiteral("\r\n"));
    const QString arrived = lines.join(u'\n');
    qputenv("KAVRINO_EDITOR",
            QStringLiteral("\"%1\" \"%2\"").arg(QStringLiteral(KAVRINO_TEST_EDITOR), output).toLocal8Bit());
    kavrino::toolkit::X11Editor editor;
    const qint64 pid = editor.start();
    double ms = -1;
    if (pid > 0 && editor.activate(pid)) {
        const QStringList keys = kavrino::toolkit::literalKeystrokes(text);
        QElapsedTimer timer;
        timer.start();
        bool sent = true;
        for (const QString& k : keys) {
            sent = sent && editor.sendKeys(k);
        }
        ms = sent ? waitForText(output, arrived, timer) : -1;
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    return ms;
}

double xdotool(const QStringList& lines, const QString& output) {
    // xdotool drops "\n" but types "\r" as Return.
    const QStringList arguments = {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"),
                                   QStringLiteral("--"), lines.join(u'\r')};
    qint64 pid = 0;
    QProcess::startDetached(QStringLiteral(KAVRINO_TEST_EDITOR), {output}, QString(), &pid);
    const QString window = windowOf(pid);
    double ms = -1;
    if (!window.isEmpty() && QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"),
                                                                           QStringLiteral("--sync"), window}) == 0) {
        QElapsedTimer timer;
        timer.start();
        if (QProcess::execute(QStringLiteral("xdotool"), arguments) == 0) {
            ms = waitForText(output, lines.join(u'\n'), timer);
        }
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    return ms;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the focused window holds, read through the clipboard: select all, copy.
QString focusedWindowText() {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                                  QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    QThread::msleep(500);
    return run(QStringLiteral("xclip"),
               {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
}

int realEditor() {
    // 9,999 passwords of 8 letters and digits, each with its CRC-32, as the Password Generator lists them.
    constexpr int kCount = 9999;
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QStringList lines;
    quint32 seed = 12345;
    for (int i = 0; i < kCount; ++i) {
        QString password;
        for (int k = 0; k < 8; ++k) {
            seed = seed * 1103515245u + 12345u;
            password += alphabet[static_cast<int>((seed >> 16) % static_cast<quint32>(alphabet.size()))];
        }
        const std::string crc = kavrino::engine::CRC32String(kavrino::toolkit::toAnsi(password));
        lines << password + QStringLiteral(" (") + QString::fromStdString(crc) + u')';
    }
    qint64 keystrokes = 0;
    for (const QString& line : lines) {
        keystrokes += line.size() + 1;
    }

    // The window manager starts beside us.
    QElapsedTimer waited;
    waited.start();
    while (kavrino::toolkit::windowManagerAnswerMs(100) < 0) {
        if (waited.elapsed() > 10000) {
            std::printf("no window manager answers\n");
            return 1;
        }
        QThread::msleep(100);
    }

    kavrino::toolkit::X11Editor editor;
    kavrino::toolkit::testing::FakeDesktop desktop;
    QElapsedTimer sinceFirstKey;
    const kavrino::toolkit::HandOff handOff = kavrino::toolkit::sendToEditor(editor, desktop, kCount, [&](int i) {
        if (i == 0) {
            sinceFirstKey.start();
        }
        return kavrino::toolkit::literalKeystrokes(lines[i]) << QStringLiteral("{Enter}");
    });
    const double typingMs = static_cast<double>(sinceFirstKey.nsecsElapsed()) / 1e6;
    if (handOff.piecesSent != kCount) {
        std::printf("the hand-off stopped after %d of %d lines\n", handOff.piecesSent, kCount);
        return 1;
    }
    const unsigned long window = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toULong();
    // The editor has the whole list once it answers a ping sent after the last key.
    const double pingMs = kavrino::toolkit::clientAnswerMs(window, 1000);
    const double wholeEarlyMs = pingMs >= 0 ? typingMs + pingMs : -1;
    const double lastKeyMs = typingMs;
    while (static_cast<double>(sinceFirstKey.nsecsElapsed()) / 1e6 < lastKeyMs + 1000) {
        QThread::msleep(5);
    }
    const double answerMs = kavrino::toolkit::windowManagerAnswerMs(600000);
    double wholeMs = wholeEarlyMs;
    if (wholeMs < 0) {
        const double later = kavrino::toolkit::clientAnswerMs(window, 600000);
        wholeMs = later >= 0 ? static_cast<double>(sinceFirstKey.nsecsElapsed()) / 1e6 : -1;
    }
    const QString expected = lines.join(u'\n') + u'\n';
    const QString arrived = focusedWindowText();
    const qint64 editorPid = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), QString::number(window)})
                                 .trimmed()
                                 .toLongLong();
    if (editorPid > 0) {
        ::kill(static_cast<pid_t>(editorPid), SIGTERM);
    }
    const bool exact = arrived == expected;
    std::printf("%d passwords with CRC-32 (%lld keystrokes) into %s under the window manager\n", kCount,
                static_cast<long long>(keystrokes), qPrintable(qEnvironmentVariable("KAVRINO_EDITOR")));
    std::printf("text whole after:                   %8.0f ms  %6.0f keystrokes/s  (target <= 56000 ms)  %s\n", wholeMs,
                keystrokes / (wholeMs / 1000), wholeMs >= 0 && wholeMs <= 56000 ? "ok" : "MISSED");
    std::printf("window manager's answer 1 s after:  %8.0f ms  (target <= 1000 ms)  %s\n", answerMs,
                answerMs >= 0 && answerMs <= 1000 ? "ok" : "MISSED");
    std::printf("the editor holds the list exactly: %s\n", exact ? "yes" : "NO");
    if (!exact) {
        std::printf("(%lld of %lld characters read back)\n", static_cast<long long>(arrived.size()),
                    static_cast<long long>(expected.size()));
    }
    return exact && wholeMs >= 0 && wholeMs <= 56000 && answerMs >= 0 && answerMs <= 1000 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("real")) {
        return realEditor();
    }
    constexpr int kSize = 20000;
    const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=(){}[]<>^%~!?.,;:-_ ");
    QStringList lines;
    for (int i = 0, column = 0; i < kSize; ++i) {
        if (column == 0) {
            lines << QString();
        }
        // A line break counts as one character, as it is one keystroke.
        if (column == 76) {
            column = 0;
            continue;
        }
        lines.back() += alphabet[(i * 37 + i / 7) % alphabet.size()];
        ++column;
    }
    QTemporaryDir dir;
    double best = -1, bestReference = -1;
    for (int round = 0; round < 3; ++round) {
        const double a = ours(lines, dir.filePath(QStringLiteral("ours%1.txt").arg(round)));
        const double b = xdotool(lines, dir.filePath(QStringLiteral("xdotool%1.txt").arg(round)));
        if (a < 0 || b < 0) {
            std::printf("round %d: the text did not arrive whole (hand-off %.0f ms, xdotool %.0f ms)\n", round, a, b);
            return 1;
        }
        best = best < 0 ? a : std::min(best, a);
        bestReference = bestReference < 0 ? b : std::min(bestReference, b);
    }
    const double rate = kSize / (best / 1000);
    const double reference = kSize / (bestReference / 1000);
    const double ratio = rate / reference;
    std::printf("%d characters, best of 3, every character arrived\n", kSize);
    std::printf("hand-off:               %8.0f ms  %8.0f keystrokes/s\n", best, rate);
    std::printf("xdotool type --delay 0: %8.0f ms  %8.0f keystrokes/s\n", bestReference, reference);
    std::printf("ratio %.2f x xdotool (target >= 1.0): %s\n", ratio, ratio >= 1.0 ? "ok" : "MISSED");
    return ratio >= 1.0 ? 0 : 1;
}
