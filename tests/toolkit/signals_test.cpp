#include <kavrino/toolkit/signals.h>

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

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

} // namespace
} // namespace kavrino::toolkit
