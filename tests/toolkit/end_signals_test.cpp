#include <kavrino/toolkit/end_signals.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <signal.h>

namespace kavrino::toolkit {
namespace {

// Each signal that asks the program to end reaches the event loop instead of ending the process; once the
// watcher goes, the handling that was there before is back.
TEST(EndSignals, EachEndSignalReachesTheEventLoopInsteadOfEndingTheProcess) {
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        std::signal(number, SIG_IGN);
        {
            EndSignals watcher;
            std::vector<int> received;
            QObject::connect(&watcher, &EndSignals::received, [&](int n) { received.push_back(n); });
            ASSERT_EQ(std::raise(number), 0);
            ASSERT_EQ(std::raise(number), 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
            EXPECT_EQ(received, (std::vector<int>{number, number}));
        }
        struct sigaction now {};
        ::sigaction(number, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        std::signal(number, SIG_DFL);
    }
}

// The first signal cannot be served while a run holds the event loop up (a disk that stopped answering). A
// signal that comes with it (a logout sends SIGTERM and SIGHUP together) changes nothing; a second one later, of
// any of the three, ends the process at once and takes the run's hidden temporary with it. A leftover of another
// process in that folder is not ours to remove.
TEST(EndSignals, ASecondSignalEndsAtOnceAndTakesTheRunsTemporaryWithIt) {
    struct Signals {
        int first, companion, second; // companion 0: none
    };
    for (const auto& [first, companion, second] :
         std::vector<Signals>{{SIGTERM, SIGHUP, SIGTERM}, {SIGINT, 0, SIGINT}, {SIGHUP, SIGINT, SIGTERM}}) {
        SCOPED_TRACE(std::to_string(first) + " " + std::to_string(companion) + " then " + std::to_string(second));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile input(dir.filePath("in.bin"));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        ASSERT_EQ(input.write(QByteArray(1 << 20, 'x')), 1 << 20);
        input.close();

        QProcess run;
        run.start(QStringLiteral(KAVRINO_HELD_FILE_RUN), {input.fileName(), dir.filePath("out.bin")});
        ASSERT_TRUE(run.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.readAllStandardOutput().contains("running"); }, 20000));
        const QDir folder(dir.path());
        const QStringList hidden = folder.entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
        ASSERT_EQ(hidden.size(), 1) << "the run's temporary";
        const QString pid = QStringLiteral("-%1-").arg(run.processId());
        ASSERT_TRUE(hidden[0].contains(pid)) << hidden[0].toStdString();
        // The same name from another process that still lives (pid 1).
        QString other = hidden[0];
        other.replace(other.lastIndexOf(pid), pid.size(), QStringLiteral("-1-"));
        QFile otherFile(folder.filePath(other));
        ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
        otherFile.close();

        ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), first), 0);
        if (companion != 0) {
            ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), companion), 0);
        }
        EXPECT_FALSE(run.waitForFinished(1200)) << "the first signal waits for the event loop";
        EXPECT_TRUE(folder.exists(hidden[0]));

        ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), second), 0);
        ASSERT_TRUE(run.waitForFinished(10000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 128 + second);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), (QStringList{other, QStringLiteral("in.bin")}));
    }
}

} // namespace
} // namespace kavrino::toolkit
