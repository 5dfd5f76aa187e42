#include <kavrino/shell/ToolChrome.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kavrino::shell {
namespace {

struct RecordingActions : ChromeActions {
    void showTool(int toolIndex) override { shown.push_back(toolIndex); }
    void closeTool(int toolIndex) override { closed.push_back(toolIndex); }
    void showOptions() override { ++options; }
    std::vector<int> shown;
    std::vector<int> closed;
    int options = 0;
};

// Which of the eight tab images are shown, as "1" or "0" from Picture1(0) to Picture1(7).
QString tabs(const ToolChrome& chrome) {
    QString state;
    for (const toolkit::PictureBox* tab : chrome.Picture1) {
        state += tab->isHidden() ? u'0' : u'1';
    }
    return state;
}

// Which images of the options, minimise and close buttons are shown: image 0 then image 1 of each.
QString buttons(const ToolChrome& chrome) {
    QString state;
    for (const auto& button : {chrome.pctOptions, chrome.pctMinim, chrome.pctClose}) {
        for (const toolkit::PictureBox* image : button) {
            state += image->isHidden() ? u'0' : u'1';
        }
    }
    return state;
}

// The state in which tab k is highlighted and every other tab normal.
QString highlighted(int k) {
    QString state = QStringLiteral("00001111");
    state[k] = u'1';
    state[k + 4] = u'0';
    return state;
}

const QString kButtonsResting = QStringLiteral("010101");

// A shown tool window with its chrome, driven through its window as the window system would.
class ChromeTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { load(GetParam()); }

    void load(int toolIndex) {
        window = std::make_unique<toolkit::Form>();
        window->setBorderless(true);
        window->setInnerSize(650, 453);
        chrome = new ToolChrome(*window, toolIndex, actions);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QWindow* handle() { return window->windowHandle(); }
    void move(QPoint at) { QTest::mouseMove(handle(), at); }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(handle(), button, {}, at); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseRelease(handle(), button, {}, at); }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        move(at);
        press(at, button);
        release(at, button);
    }

    // Points inside tab k: above the normal image (only the highlighted one reaches there), and where both lie.
    static QPoint raisedPart(int k) { return {284 + 102 * k, 97}; }
    static QPoint overlap(int k) { return {284 + 102 * k, 110}; }
    static constexpr QPoint background{100, 300};

    RecordingActions actions;
    std::unique_ptr<toolkit::Form> window;
    ToolChrome* chrome = nullptr;
};

TEST_P(ChromeTest, RestsWithItsOwnTabRaisedAndBothButtonImagesNormal) {
    const int t = GetParam();
    EXPECT_EQ(tabs(*chrome), highlighted(t));
    EXPECT_EQ(buttons(*chrome), kButtonsResting);
    EXPECT_EQ(chrome->Picture1[t]->geometry(), QRect(234 + 102 * t, 96, 100, 25));
    EXPECT_EQ(chrome->Picture1[t + 4]->geometry(), QRect(234 + 102 * t, 99, 100, 25));
    EXPECT_EQ(chrome->Picture1[t + 4]->objectName(), QStringLiteral("Picture1(%1)").arg(t + 4));
    EXPECT_EQ(ToolChrome::of(*window), chrome);
}

TEST_P(ChromeTest, HoverRaisesTheTabUnderThePointerOnlyAndTheBackgroundRestoresTheRest) {
    const int t = GetParam();
    for (int k = 0; k < ToolCount; ++k) {
        move(overlap(k));
        EXPECT_EQ(tabs(*chrome), highlighted(k)) << "over tab " << k;
        EXPECT_EQ(buttons(*chrome), kButtonsResting);
    }
    move(QPoint(600, 80)); // the minimise button
    EXPECT_EQ(buttons(*chrome), QStringLiteral("011001"));
    EXPECT_EQ(tabs(*chrome), highlighted(3)) << "leaving a tab for a button keeps the tab raised";
    move(background);
    EXPECT_EQ(tabs(*chrome), highlighted(t));
    EXPECT_EQ(buttons(*chrome), kButtonsResting);
}

TEST_P(ChromeTest, OnlyTheBackgroundRestoresTheRestingState) {
    const int t = GetParam();
    const int k = (t + 1) % ToolCount;
    // The tool's own controls have their own pointer events; a shape or line is part of the background.
    auto* box = new QLineEdit(window.get());
    box->setGeometry(300, 200, 100, 22);
    auto* label = new QLabel(QStringLiteral("label"), window.get());
    label->setGeometry(300, 240, 100, 22);
    auto* button = new QPushButton(QStringLiteral("button"), window.get());
    button->setGeometry(300, 280, 100, 22);
    auto* check = new QCheckBox(QStringLiteral("check"), window.get());
    check->setGeometry(420, 200, 100, 22);
    auto* option = new QRadioButton(QStringLiteral("option"), window.get());
    option->setGeometry(420, 240, 100, 22);
    auto* shape = new toolkit::Shape(window.get());
    shape->setGeometry(300, 320, 100, 22);
    for (QWidget* control : std::initializer_list<QWidget*>{box, label, button, check, option}) {
        control->show();
        move(overlap(k));
        move(QPoint(600, 80)); // the minimise button
        move(control->geometry().center());
        EXPECT_EQ(tabs(*chrome), highlighted(k)) << control->metaObject()->className();
        EXPECT_EQ(buttons(*chrome), QStringLiteral("011001")) << control->metaObject()->className();
    }
    shape->show();
    move(shape->geometry().center());
    EXPECT_EQ(tabs(*chrome), highlighted(t));
    EXPECT_EQ(buttons(*chrome), kButtonsResting);
}

TEST_P(ChromeTest, PassingFromButtonToButtonCanShowTwoHoverImages) {
    move(QPoint(585, 80));
    move(QPoint(628, 80));
    EXPECT_EQ(buttons(*chrome), QStringLiteral("100110"));
    move(background);
    EXPECT_EQ(buttons(*chrome), kButtonsResting);
}

TEST_P(ChromeTest, ReleaseOnAnotherToolsTabShowsThatToolThenHidesThisWindow) {
    const int t = GetParam();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        const int k = (t + 1) % ToolCount;
        actions.shown.clear();
        load(t);
        move(background); // the window system sends no move to the point where the pointer already is
        move(overlap(k));
        press(overlap(k), button);
        // The press sinks the tab to its normal image, which lies under the pointer now.
        EXPECT_TRUE(chrome->Picture1[k]->isHidden());
        EXPECT_FALSE(chrome->Picture1[k + 4]->isHidden());
        EXPECT_TRUE(actions.shown.empty());
        release(overlap(k), button);
        EXPECT_EQ(actions.shown, std::vector<int>{k}) << "button " << button;
        EXPECT_TRUE(window->isHidden());
        EXPECT_TRUE(actions.closed.empty());
    }
}

TEST_P(ChromeTest, ReleaseWhereOnlyThePressedImageWasStillReachesIt) {
    const int t = GetParam();
    const int k = (t + 2) % ToolCount;
    move(overlap(k));
    move(raisedPart(k));
    ASSERT_FALSE(chrome->Picture1[k]->isHidden());
    press(raisedPart(k));
    release(raisedPart(k));
    EXPECT_EQ(actions.shown, std::vector<int>{k});
}

TEST_P(ChromeTest, ClickOnItsOwnTabChangesNoWindow) {
    const int t = GetParam();
    move(overlap(t));
    press(overlap(t));
    release(overlap(t));
    EXPECT_TRUE(actions.shown.empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(chrome->Picture1[t + 4]->isHidden()) << "the own tab shows its normal image after the press";
    move(overlap(t) + QPoint(1, 0));
    EXPECT_EQ(tabs(*chrome), highlighted(t));
}

TEST_P(ChromeTest, PressOnANormalImageWithoutHoverChangesNothing) {
    const int t = GetParam();
    const int k = (t + 1) % ToolCount;
    // The pointer rests on the tab's normal image without a move having reached it (as when the window
    // appears under the pointer): the press and release arrive with no movement before them.
    move(background);
    toolkit::PictureBox* normal = chrome->Picture1[k + 4];
    ASSERT_FALSE(normal->isHidden());
    const QPoint at = normal->mapFromParent(overlap(k));
    QTest::mousePress(normal, Qt::LeftButton, {}, at);
    QTest::mouseRelease(normal, Qt::LeftButton, {}, at);
    EXPECT_EQ(tabs(*chrome), highlighted(t));
    EXPECT_TRUE(actions.shown.empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_P(ChromeTest, TitleBarButtonsWorkWithAnyMouseButton) {
    const int t = GetParam();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        click(QPoint(587, 80), button);
        click(QPoint(587, 80), button);
        click(QPoint(629, 80), button);
    }
    EXPECT_EQ(actions.options, 4);
    EXPECT_EQ(actions.closed, (std::vector<int>{t, t}));
    EXPECT_TRUE(actions.shown.empty());

    click(QPoint(608, 80), Qt::RightButton);
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
}

TEST_P(ChromeTest, AWindowClosedFromOutsideGoesTheWayOfTheCloseButton) {
    window->close();
    EXPECT_EQ(actions.closed, std::vector<int>{GetParam()});
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ChromeTest, ::testing::Values(0, 1, 2, 3));

} // namespace
} // namespace kavrino::shell
