// Keystrokes a second into a text editor: the hand-off of a 20,000-character text in lines of 76 (with "+" signs,
// so one keystroke string per character, as the tool windows send a Standard result) against
// `xdotool type --delay 0` of the same text into the same editor, in one run. Each is timed from the first key until
// every character has arrived in the editor. Run it on an X display (bench/run-editor.sh starts one).
#include <kavrino/toolkit/keys.h>
#include <kavrino/toolkit/platform/x11_editor.h>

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

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
