/*
 * Shows a red frameless window on a real X server, grabs the screen through QtDesktop and checks
 * the shot's size and colour, then runs its bell and clipboard calls.
 */
#include <kavrino/toolkit/platform/qt_desktop.h>
#include <kavrino/toolkit/screen.h>

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kavrino::toolkit {
namespace {

TEST(QtDesktop, GrabsTheWholeScreenOneToOne) {
    QWidget red;
    red.setWindowFlag(Qt::FramelessWindowHint);
    red.setStyleSheet("background: rgb(255, 0, 0)");
    red.setGeometry(100, 100, 80, 60);
    red.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&red));
    QTest::qWait(100);
    QtDesktop desktop;
    const QImage shot = desktop.grabScreen().toImage();
    EXPECT_EQ(shot.size(), screenPixels());
    // Centre of the red window: 100 + 80 / 2, 100 + 60 / 2.
    EXPECT_EQ(shot.pixelColor(140, 130), QColor(255, 0, 0));
    desktop.beep(); // an X bell; must not disturb anything
    desktop.clearClipboard();
}

} // namespace
} // namespace kavrino::toolkit
