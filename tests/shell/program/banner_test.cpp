/*
 * Tests the footer banner of a tool window: the fixed letter-spaced text it shows, its starting
 * shapes and geometry, and its tick-driven timeline. On that timeline a line grows leftward, then
 * the label and dot appear and slide left, then the text scrolls off one character per tick before
 * the pass repeats. The fixture disables the real timer and calls Timer1_Timer by hand, so each
 * tick count maps to one exact state. One separate test lets the real timer run on a window that
 * is never shown.
 */
#include <kavrino/shell/Banner.h>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kavrino::shell {
namespace {

TEST(BannerText, IsLetterSpacedWithTheFixedRunsOfSpaces) {
    const QString& text = bannerText();
    // The letter-spaced segments are separated by runs of exactly 21, 21, 20, 16 and 17 spaces, so
    // any change in spacing fails.
    const QString expectedStart = QStringLiteral("K a v r i n o   1 . 0") + QString(21, u' ') +
                                  QStringLiteral("\u00BB P a s s w o r d   G e n e r a t o r") + QString(21, u' ') +
                                  QStringLiteral("\u00BB C r y p t o   M e s s a g e") + QString(20, u' ') +
                                  QStringLiteral("\u00BB C r y p t o   F i l e") + QString(16, u' ') +
                                  QStringLiteral("\u00BB E n c r y p t i o n") + QString(17, u' ');
    ASSERT_TRUE(text.startsWith(expectedStart)) << text.toStdString();
    // The rest of the text is compared whole, so anything added after it also fails.
    const QString tail = text.mid(expectedStart.size());
    EXPECT_EQ(tail, QStringLiteral("\u00A9   2 0 2 6   K a v r i n o") + QString(26, u' ') +
                        QStringLiteral("w w w . k a v r i n o . o r g"));
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_FALSE(text.endsWith(u' '));
}

class BannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<toolkit::Form>();
        // The 650 by 453 inner size is what the coordinates checked below assume.
        window->setInnerSize(650, 453);
        banner = new Banner(*window, 0);
        // With the timer disabled, the fixture's manual ticks are the only ones that happen.
        banner->Timer1->setEnabled(false); // the test ticks by hand
    }

    // Runs the banner up to the given tick since the load.
    void tickTo(int tick) {
        // ticks only grows, so tickTo with a smaller tick than already reached does nothing.
        for (; ticks < tick; ++ticks) {
            banner->Timer1_Timer();
        }
    }

    std::unique_ptr<toolkit::Form> window;
    Banner* banner = nullptr;
    int ticks = 0;
};

TEST_F(BannerTest, StartsWithAShortLineAndTheTextHidden) {
    EXPECT_EQ(banner->lblFooter->text(), bannerText());
    EXPECT_TRUE(banner->lblFooter->isHidden());
    EXPECT_TRUE(banner->dot->isHidden());
    EXPECT_EQ(banner->dot->objectName(), QStringLiteral("Shape4"));
    EXPECT_EQ(banner->dot->geometry(), QRect(198, 388, 10, 10));
    // The line starts 8 px long, from x 648 to x 640.
    EXPECT_EQ(banner->Line1->x1(), 648);
    EXPECT_EQ(banner->Line1->x2(), 640);
    EXPECT_EQ(banner->Line1->y2(), 392);
    EXPECT_EQ(banner->Timer1->interval(), 100);
    // Banner::of finds the banner again from its window alone.
    EXPECT_EQ(Banner::of(*window), banner);
}

TEST_F(BannerTest, FollowsItsTimeline) {
    const int length = static_cast<int>(bannerText().size());
    auto* label = banner->lblFooter;

    tickTo(1);
    // x2 moves 20 px left per tick from 640, so tick 22 brings it to 640 − 22·20 = 200.
    EXPECT_EQ(banner->Line1->x2(), 620);
    EXPECT_TRUE(label->isHidden());

    tickTo(22);
    EXPECT_EQ(banner->Line1->x2(), 200);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->text(), bannerText());

    // On tick 23 the label appears at x 637 and then moves 3 px per tick, so 146 ticks later, at
    // tick 169, it reaches 637 − 438 = 199.
    tickTo(23);
    EXPECT_FALSE(label->isHidden());
    EXPECT_FALSE(banner->dot->isHidden());
    EXPECT_EQ(label->x(), 637);
    EXPECT_EQ(label->y(), 395);

    tickTo(169);
    EXPECT_EQ(label->x(), 199);
    EXPECT_EQ(label->text(), bannerText());

    // From tick 170 the label stays at x 199 and drops its first character each tick. At tick 168
    // + length only the last character remains.
    tickTo(170);
    EXPECT_EQ(label->x(), 199);
    EXPECT_EQ(label->text(), bannerText().mid(1));
    const int fullWidth = banner->lblFooter->width();

    tickTo(168 + length);
    EXPECT_EQ(label->text(), bannerText().right(1));
    EXPECT_LT(label->width(), fullWidth) << "the label sizes itself to its text";

    tickTo(169 + length);
    EXPECT_EQ(label->text(), bannerText()) << "never shown empty";
    // The next tick restores the full text with the label back at x 640, ready for another slide.
    EXPECT_EQ(label->x(), 640);

    tickTo(170 + length);
    EXPECT_EQ(label->x(), 637) << "the next pass slides again";
    EXPECT_EQ(banner->Line1->x2(), 200) << "the line is drawn only once";
    EXPECT_FALSE(banner->dot->isHidden());

    // The second pass reaches x 199 after 147 ticks, the same as the first pass did between the
    // reset and tick 169.
    tickTo(169 + length + 147);
    EXPECT_EQ(label->x(), 199);
    EXPECT_EQ(label->text(), bannerText());
}

TEST(Banner, CryptoFileNamesItsDotShape5) {
    toolkit::Form window;
    // Index 2 names the dot Shape5, where index 0 in the fixture gives Shape4.
    const Banner banner(window, 2);
    EXPECT_EQ(banner.dot->objectName(), QStringLiteral("Shape5"));
}

TEST(Banner, TicksWhileItsWindowIsHidden) {
    toolkit::Form window;
    const Banner* banner = new Banner(window, 1);
    ASSERT_TRUE(window.isHidden());
    // 450 ms at a 100 ms interval allows about four ticks. The check asks for at least two (640 −
    // 2·20 = 600), which leaves room for a slow timer.
    QTest::qWait(450);
    EXPECT_LE(banner->Line1->x2(), 600);
}

} // namespace
} // namespace kavrino::shell
