#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Qt keeps allocations alive to the end of the process on purpose; they are not our leaks.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kavrino");
    return RUN_ALL_TESTS();
}
