#include <kavrino/shell/Banner.h>
#include <kavrino/shell/Wiring.h>

#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormEncryption.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/FormUtama.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrino::shell {
namespace {

// The program with its real windows and scripted services, started as main() starts it.
class ProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.setWindows(programWindows(program, peers, fakes.services()));
        program.start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return program.loadedStartSplash() == nullptr; }, 5000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class W> W& tool(int k) { return static_cast<W&>(program.toolWindow(k)); }
    static QColor back(QWidget* control) { return control->palette().color(QPalette::Button); }

    toolkit::testing::FakeServices fakes;
    Program program{fakes.services()};
    ToolPeers peers{program};
};

TEST_F(ProgramWindowsTest, TheSplashHandsOverToThePasswordGeneratorWithAllFourToolsLoaded) {
    EXPECT_TRUE(program.loadedTool(0)->isVisible());
    for (int k = 1; k < ToolCount; ++k) {
        ASSERT_NE(program.loadedTool(k), nullptr) << "the skin application loads every tool";
        EXPECT_TRUE(program.loadedTool(k)->isHidden());
    }
    for (int k = 0; k < ToolCount; ++k) {
        toolkit::Form& window = program.toolWindow(k);
        EXPECT_EQ(ToolChrome::of(window)->toolIndex(), k);
        EXPECT_EQ(Banner::of(window)->lblFooter->text(), bannerText());
        EXPECT_FALSE(window.mask().isEmpty()) << "Tidewater shapes tool " << k;
    }
    EXPECT_TRUE(peers.passwordGeneratorVisible());
}

TEST_F(ProgramWindowsTest, LoadSetsTheBackColoursOfTheListedControlsOnly) {
    auto& utama = tool<tools::FormUtama>(0);
    EXPECT_EQ(back((*utama.PassCheck)[1]), QColor(0x60, 0, 0));
    EXPECT_EQ(back((*utama.PassCheck)[2]), QColor(0x70, 0, 0));
    EXPECT_EQ(back((*utama.OptType)[1]), QColor(0x9A, 0, 0));
    auto& files = tool<tools::FormFiles>(2);
    EXPECT_EQ(files.Frame2->palette().color(QPalette::Window), QColor(0xA0, 0, 0));
    EXPECT_EQ(back((*files.OptType)[0]), QColor(0xA0, 0, 0));
    EXPECT_EQ(back((*files.OptType)[1]), QColor(0xA0, 0, 0));
    auto& encryption = tool<tools::FormEncryption>(3);
    EXPECT_EQ(back((*encryption.OptType)[2]), QColor(0x90, 0, 0));
    EXPECT_EQ(back((*encryption.OptType)[3]), QColor(0xA0, 0, 0));
    EXPECT_NE(back((*encryption.OptType)[0]), QColor(0x90, 0, 0));
}

TEST_F(ProgramWindowsTest, ASwitchDuringAPasswordRunLeavesTheRunGoing) {
    auto& utama = tool<tools::FormUtama>(0);
    utama.PassText[0]->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    utama.txtLength->setText(QStringLiteral("16"));
    utama.txtResult->setText(QStringLiteral("9999"));
    ToolChrome& chrome = *ToolChrome::of(utama);

    bool switched = false, runningAfterSwitch = false, grewAfterSwitch = false;
    int atSwitch = 0;
    QObject::connect(utama.List1->model(), &QAbstractItemModel::rowsInserted, &utama, [&] {
        const int count = utama.List1->count();
        if (!switched && count == 3) {
            switched = true;
            QTimer::singleShot(0, &utama, [&] {
                chrome.Picture1_MouseDown(2);
                chrome.Picture1_MouseUp(2);
                atSwitch = utama.List1->count();
                runningAfterSwitch = utama.cmdGenerate->text() == QStringLiteral("Stop") && utama.Timer2->isEnabled();
            });
        } else if (switched && atSwitch > 0 && count == atSwitch + 5 && !grewAfterSwitch) {
            grewAfterSwitch = true;
            QTimer::singleShot(0, &utama, [&] { utama.cmdGenerate->click(); });
        }
    });
    utama.cmdGenerate->click();

    EXPECT_TRUE(switched);
    EXPECT_TRUE(runningAfterSwitch);
    EXPECT_TRUE(grewAfterSwitch) << "the hidden window went on generating";
    EXPECT_TRUE(utama.isHidden());
    EXPECT_TRUE(program.loadedTool(2)->isVisible());
    EXPECT_EQ(utama.cmdGenerate->text(), QStringLiteral("Generate!"));
    EXPECT_FALSE(peers.passwordGeneratorVisible());
}

TEST_F(ProgramWindowsTest, TheDialogsReachTheToolsControls) {
    EXPECT_EQ(&peers.passwordList(), tool<tools::FormUtama>(0).List1);
    tool<tools::FormMessage>(1).txtResult->setText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(peers.messageResult(), QStringLiteral("one\r\ntwo"));
    peers.setCryptoFileInput(QStringLiteral("/tmp/some file"));
    EXPECT_EQ(tool<tools::FormFiles>(2).txtInput->text(), QStringLiteral("/tmp/some file"));
}

} // namespace
} // namespace kavrino::shell
