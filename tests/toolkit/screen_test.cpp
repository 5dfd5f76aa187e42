/*
 * Checks the screen helpers against the primary screen: twips per pixel is 1440 divided by the
 * logical DPI, so at 96 DPI one pixel is 15 twips.
 */
#include <kavrino/toolkit/screen.h>

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace kavrino::toolkit {
namespace {

TEST(Screen, TwipsPerPixelFollowTheLogicalResolution) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(twipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(twipsPerPixelY(), 1440.0 / screen->logicalDotsPerInchY());
    EXPECT_EQ(screenPixels(), screen->geometry().size());
    EXPECT_DOUBLE_EQ(screenWidthTwips(), screen->geometry().width() * twipsPerPixelX());
    // 100 pixels' worth of twips converts back to exactly 100.
    EXPECT_EQ(twipsToPixelsX(twipsPerPixelX() * 100), 100);
    EXPECT_EQ(twipsToPixelsY(0), 0);
}

} // namespace
} // namespace kavrino::toolkit
