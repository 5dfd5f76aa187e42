// Its own main: the application object under test is the one QApplication of this binary.
#include <kavrino/shell/Application.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kavrino::shell {
namespace {

TEST(Application, AnErrorInAHandlerIsTrappedAndTheNextEventsRun) {
    // The cast holds because main constructs the binary's one Application before running the
    // tests.
    auto* app = static_cast<Application*>(QCoreApplication::instance());
    int after = 0;
    // Two handlers throw, one a standard exception and one an int. The loop must trap both and
    // keep running for the 5 ms timer to fire, count once and end exec with 7.
    QTimer::singleShot(0, [] { throw std::runtime_error("handler failed"); });
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(5, [&] {
        ++after;
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(app->trappedErrors(), 2);
}

TEST(Application, TrapErrorsTellsWhetherTheHandlerFailed) {
    // trapErrors returns true when the callable returns normally and false when it throws.
    EXPECT_TRUE(trapErrors("test", [] {}));
    EXPECT_FALSE(trapErrors("test", [] { throw std::logic_error("x"); }));
}

} // namespace
} // namespace kavrino::shell

int main(int argc, char** argv) {
    // The offscreen platform is used unless the environment already chose one, and it must be set
    // before the application object is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest runs first and removes its own flags from argc and argv, so the application
    // sees only the rest.
    kavrino::shell::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
