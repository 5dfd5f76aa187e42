/*
 * Checks the conversion from twips to pixels and the helpers that create and place labels, buttons
 * and frames on a parent widget. At the 96 dpi used in tests one pixel is 15 twips, each rectangle
 * field is rounded to the nearest pixel on its own, and Pixels rectangles are used as given.
 */
#include <kavrino/toolkit/layout.h>
#include <kavrino/toolkit/screen.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace kavrino::toolkit {
namespace {

TEST(Layout, TwipsBecomeTheNearestPixelsAndPixelsStayAsGiven) {
    ASSERT_DOUBLE_EQ(twipsPerPixelX(), 15.0); // the 96 dpi the tests run at
    ASSERT_DOUBLE_EQ(twipsPerPixelY(), 15.0);
    // 7.47 pixels give 7, 22.47 give 22, 37.4 give 37 and 52.6 give 53.
    EXPECT_EQ(toPixels(Twips{3645, 112, 337, 561}), QRect(243, 7, 22, 37));
    // 789 / 15 = 52.6 rounds to 53, while 7140 / 15 = 476 and 4695 / 15 = 313 are exact.
    EXPECT_EQ(toPixels(Twips{789, 0, 7140, 4695}), QRect(53, 0, 476, 313));

    QWidget window;
    QLabel* label = addLabel(&window, QStringLiteral("Label1"), QStringLiteral("Drive :"), Twips{225, 90, 855, 210});
    EXPECT_EQ(label->parentWidget(), &window);
    EXPECT_EQ(label->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(label->text(), QStringLiteral("Drive :"));
    // 225, 90, 855 and 210 twips divided by 15 give 15, 6, 57 and 14.
    EXPECT_EQ(label->geometry(), QRect(15, 6, 57, 14));
    QPushButton* button =
        addButton(&window, QStringLiteral("cmdSave"), QStringLiteral("Save As"), Pixels{557, 356, 80, 25});
    EXPECT_EQ(button->objectName(), QStringLiteral("cmdSave"));
    EXPECT_EQ(button->geometry(), QRect(557, 356, 80, 25));
    QGroupBox* frame =
        addFrame(&window, QStringLiteral("Frame1"), QStringLiteral("Action "), Pixels{237, 128, 180, 50});
    EXPECT_EQ(frame->title(), QStringLiteral("Action "));
    // place only moves and resizes; the object name stays.
    place(button, Pixels{1, 2, 3, 4});
    EXPECT_EQ(button->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(button->objectName(), QStringLiteral("cmdSave"));
}

} // namespace
} // namespace kavrino::toolkit
