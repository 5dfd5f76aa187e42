// What the editor hand-off tests share: the real editor service that notes what it starts, the tests' navigator,
// a process's window and a window's title found through xdotool, and a message sent from Crypto Message.
#pragma once

#include "../support/fake_navigator.h"
#include "../tools/QtPrinters.h"

#include <kavrino/toolkit/platform/x11_editor.h>
#include <kavrino/tools/FormMessage.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kavrino::handofftest {

// The real editor service, noting every process it starts so that the test can end them, and whether a start
// came while keys were being typed.
class RecordingEditor : public toolkit::Editor {
public:
    qint64 start() override {
        ++starts;
        startsWhileTyping += typing ? 1 : 0;
        const qint64 pid = real.start();
        if (pid > 0) {
            started.push_back(pid);
        }
        return pid;
    }
    bool activate(qint64 taskId) override { return real.activate(taskId); }
    bool sendKeys(const QString& keys) override {
        typing = true;
        const bool sent = real.sendKeys(keys);
        typing = false;
        return sent;
    }
    Typed finish() override { return real.finish(); }

    toolkit::X11Editor real;
    std::vector<qint64> started;
    int starts = 0;
    int startsWhileTyping = 0;
    bool typing = false;
};

// A command's standard output, trimmed; it is ended after ten seconds.
inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first visible window of a process; empty when none shows within ten seconds.
inline QString windowOf(qint64 pid) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        const QString found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                              QStringLiteral("--pid"), QString::number(pid)});
        if (!found.isEmpty()) {
            return found.split(u'\n').front();
        }
        QTest::qWait(100);
    }
    return {};
}

// The window's title, through xdotool.
inline QString titleOf(const QString& window) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
}

// What read() gives once it has stayed the same for quietMs (looked at every pollMs), or gives after totalMs.
template <typename Read> QString settled(Read read, int quietMs, int totalMs, int pollMs) {
    QString value = read();
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < quietMs && total.elapsed() < totalMs) {
        QTest::qWait(pollMs);
        const QString now = read();
        if (now != value) {
            value = now;
            quiet.restart();
        }
    }
    return value;
}

// The title once it has stayed the same for a second (an editor still loading its file may mark it changed for a
// moment), or as it is after 10 s.
inline QString settledTitleOf(const QString& window) {
    return settled([&] { return titleOf(window); }, 1000, 10000, 100);
}

// Encrypts a message with two lines and the symbols keystrokes trip over, and sends it; the text the editor should
// show (its line breaks as the editor has them).
inline QString sendMessage(tools::FormMessage& message) {
    message.txtPlain->setText(QStringLiteral("Meet me at the usual place.\r\nBring the key {and} 100% of it."));
    message.txtKeyword->setText(QStringLiteral("Bob"));
    message.txtPrivatkey->setText(QStringLiteral("Ann"));
    message.cmdEncrypt->click();
    const QString result = message.txtResult->text();
    EXPECT_FALSE(result.isEmpty());
    message.cmdSend->click();
    return QString(result).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace kavrino::handofftest
