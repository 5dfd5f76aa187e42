#include <kavrino/shell/Banner.h>
#include <kavrino/shell/Program.h>

#include <kavrino/toolkit/testing/doubles.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrino::shell {
namespace {

// Stand-ins for the windows: each tool carries a text box, to see that a hidden tool keeps what was typed.
class ProgramTest : public ::testing::Test {
protected:
    // fakes is declared before program, so it is constructed first and its services exist when
    // Program receives them.
    ProgramTest() : program(fakes.services()) {}

    void SetUp() override {
        Program::Windows windows;
        for (int k = 0; k < ToolCount; ++k) {
            // Each factory captures its own k; loads shows which tools Program built and in what
            // order.
            windows.tools[k] = [this, k] {
                auto window = std::make_unique<toolkit::Form>();
                window->setObjectName(QStringLiteral("tool%1").arg(k));
                auto* box = new QLineEdit(window.get());
                box->setObjectName(QStringLiteral("input"));
                loads << k;
                return window;
            };
        }
        windows.exitSplash = [this] {
            auto splash = std::make_unique<toolkit::Form>();
            splash->setObjectName(QStringLiteral("Splash2"));
            ++exitSplashes;
            return splash;
        };
        // Records each skin Program applies, e.g. from a load of Options or a click on a skin
        // option.
        windows.applySkin = [this](int skin) { skins << skin; };
        program.setWindows(std::move(windows));
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QLineEdit* input(toolkit::Form& window) { return window.findChild<QLineEdit*>(QStringLiteral("input")); }
    ToolChrome& chrome(int k) { return *ToolChrome::of(program.toolWindow(k)); }

    toolkit::testing::FakeServices fakes;
    Program program;
    QList<int> loads;
    QList<int> skins;
    int exitSplashes = 0;
};

// The fixture supplies no start splash, so start() goes straight to tool 0, and no other tool is
// built.
TEST_F(ProgramTest, StartsWithThePasswordGeneratorWhenThereIsNoSplash) {
    program.start();
    toolkit::Form* first = program.loadedTool(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Kavrino 1.0"));
    EXPECT_EQ(first->size(), QSize(650, 453));
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
    ASSERT_NE(ToolChrome::of(*first), nullptr);
    EXPECT_EQ(ToolChrome::of(*first)->toolIndex(), 0);
    ASSERT_NE(Banner::of(*first), nullptr);
    EXPECT_TRUE(Banner::of(*first)->Timer1->isEnabled());
    EXPECT_EQ(loads, QList<int>{0});
}

TEST_F(ProgramTest, TabsSwitchBetweenOneInstanceOfEachToolThatKeepsItsInputs) {
    program.start();
    toolkit::Form* utama = program.loadedTool(0);
    input(*utama)->setText(QStringLiteral("kept"));
    int current = 0;
    // Each step presses and releases on the visible tool's chrome with the target index.
    // Revisiting a tool must reuse it, so loads ends as 0, 1, 2, 3 only.
    for (int k : {1, 2, 3, 0, 3, 1}) {
        chrome(current).Picture1_MouseDown(k);
        chrome(current).Picture1_MouseUp(k);
        EXPECT_TRUE(program.loadedTool(k)->isVisible()) << k;
        EXPECT_TRUE(program.loadedTool(current)->isHidden());
        EXPECT_NE(program.loadedTool(current), nullptr) << "a hidden tool stays loaded";
        current = k;
    }
    EXPECT_EQ(loads, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(program.loadedTool(0), utama);
    EXPECT_EQ(input(*utama)->text(), QStringLiteral("kept"));
    int shown = 0;
    for (int k = 0; k < ToolCount; ++k) {
        shown += program.loadedTool(k)->isVisible() ? 1 : 0;
        EXPECT_EQ(program.loadedTool(k)->pos(), utama->pos()) << "the four lie on one another";
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(ProgramTest, CloseUnloadsThatWindowThenShowsTheExitSplash) {
    program.start();
    // A release alone switches to tool 2.
    chrome(0).Picture1_MouseUp(2);
    program.showOptions();
    frmOptions* options = program.loadedOptions();
    options->optMessage.setValue(1, true);
    options->txtPublickey->setText(QStringLiteral("group"));

    chrome(2).pctClose_MouseUp();
    // Deletes the closed window so loadedTool(2) reports nullptr.
    flushDeletes();
    EXPECT_EQ(program.loadedTool(2), nullptr);
    EXPECT_NE(program.loadedTool(0), nullptr) << "the other tools are not unloaded";
    ASSERT_NE(program.loadedExitSplash(), nullptr);
    EXPECT_TRUE(program.loadedExitSplash()->isVisible());
    EXPECT_EQ(exitSplashes, 1);
    EXPECT_EQ(program.loadedOptions(), options) << "Options stays open";
    // Closing a tool stores the key typed in the still-open Options window.
    EXPECT_EQ(fakes.settings.values.value("CM/PK"), QStringLiteral("group")) << "the typed key is not lost";
}

TEST_F(ProgramTest, WithoutAnExitSplashCloseEndsTheProcess) {
    // Program is given no Windows, hence no exit splash; the close is expected to quit through the
    // desktop service exactly once.
    Program bare(fakes.services());
    bare.start();
    ToolChrome::of(bare.toolWindow(0))->pctClose_MouseUp();
    EXPECT_EQ(fakes.desktop.quits, 1);
}

TEST_F(ProgramTest, OneOptionsWindowThatClosingUnloads) {
    program.start();
    chrome(0).pctOptions_MouseUp();
    frmOptions* first = program.loadedOptions();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    chrome(0).pctOptions_MouseUp();
    EXPECT_EQ(program.loadedOptions(), first);
    // A second click shows the loaded window again, with no second load and no second skin
    // application.
    EXPECT_EQ(skins, QList<int>{0}) << "the load stores and applies the shown skin once";

    first->close();
    // The unload takes effect on close, before any deferred deletion runs.
    EXPECT_EQ(program.loadedOptions(), nullptr);
    flushDeletes();
    chrome(0).pctOptions_MouseUp();
    EXPECT_NE(program.loadedOptions(), nullptr);
}

TEST_F(ProgramTest, ASkinFromOptionsReachesEveryToolWindowLoadingThemHidden) {
    program.start();
    loads.clear();
    program.showOptions();
    // Tool 0 is already loaded; opening Options builds tools 1 to 3 hidden, so a skin change can
    // reach each of them.
    EXPECT_EQ(loads, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(program.loadedTool(3)->isHidden());
    skins.clear();
    program.loadedOptions()->optSkin.setValue(1, true);
    EXPECT_EQ(skins, QList<int>{1});
    EXPECT_EQ(fakes.settings.values.value("Skin/EH"), QStringLiteral("1"));
}

TEST_F(ProgramTest, MinimiseKeepsTheBannerRunning) {
    program.start();
    chrome(0).pctMinim_MouseUp();
    EXPECT_TRUE(program.loadedTool(0)->isMinimized());
    EXPECT_TRUE(Banner::of(*program.loadedTool(0))->Timer1->isEnabled());
}

} // namespace
} // namespace kavrino::shell
