/*
 * Starts the program the way main() does, with its real tool windows wired by programWindows and
 * every outside service replaced by the fakes of FakeServices, and checks what a user sees and
 * what is left on disk. The fixture builds the fakes, the Program and its ToolPeers in that order,
 * installs the windows, starts the program and waits for the start splash to go before each test.
 * Most tests drive a tool through its controls or its ToolChrome mouse handlers. They watch a run
 * from inside the event loop with a zero-interval timer or a model signal, then check the state
 * once the click that started the run returns. Two tests build their own Program outside the
 * fixture: one with a settings store that fails, one with the Skin/PG setting changed.
 */
#include <kavrino/shell/Banner.h>
#include <kavrino/shell/Wiring.h>
#include <kavrino/shell/skins.h>

#include <kavrino/toolkit/end_signals.h>
#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormEncryption.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/FormUtama.h>
#include <kavrino/tools/frmBrowse.h>
#include <kavrino/tools/frmBrowse2.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace kavrino::shell {
namespace {

// The program with its real windows and scripted services, started as main() starts it.
class ProgramWindowsTest : public ::testing::Test {
protected:
    // Runs before every TEST_F. The windows are set before start(), and the body begins only once
    // the start splash has unloaded; otherwise the ASSERT fails the test after 5000 ms.
    void SetUp() override {
        program.setWindows(programWindows(program, peers, fakes.services()));
        program.start();
        // qWaitFor processes events while it polls, which lets the start sequence go on in the
        // meantime.
        ASSERT_TRUE(QTest::qWaitFor([this] { return program.loadedStartSplash() == nullptr; }, 5000));
        // Runs pending deferred deletes now, so objects the start sequence queued for deletion are
        // gone before the test body looks at the windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Casts tool window k to its concrete form without a check, so W must match the index: these
    // tests use FormUtama for 0, FormMessage for 1, FormFiles for 2 and FormEncryption for 3.
    template <class W> W& tool(int k) { return static_cast<W&>(program.toolWindow(k)); }

    // Shows Crypto File ready to encrypt a 24 MiB file of dir into dir, keeping the input and opening nothing
    // afterwards; returns the output path ("" when the file could not be made).
    QString readyFileRun(const QTemporaryDir& dir) {
        // The input is 24 blocks of 1 MiB, 25,165,824 bytes, so that the tests can catch the run
        // while it is still under way.
        const QString input = dir.filePath(QStringLiteral("big.bin"));
        QFile file(input);
        // A failure to create or fully write the file gives an empty path, which every caller
        // turns into a failed ASSERT.
        if (!file.open(QIODevice::WriteOnly)) {
            return {};
        }
        const QByteArray block(1 << 20, 'k');
        for (int i = 0; i < 24; ++i) {
            if (file.write(block) != block.size()) {
                return {};
            }
        }
        file.close();
        fakes.settings.write(QStringLiteral("CF"), QStringLiteral("ROF"), QStringLiteral("0"));
        fakes.settings.write(QStringLiteral("CF"), QStringLiteral("AOF"), QStringLiteral("0"));
        // Shows tool 2 and hides tool 0 by hand, leaving the Crypto File window as the only
        // visible tool.
        program.showTool(2);
        program.toolWindow(0).hide();
        auto& files = tool<tools::FormFiles>(2);
        files.txtInput->setText(input);
        // Queues the folder that the fake folder dialog will answer with, so clicking cmdOutput
        // picks dir without a user and fills txtOutput.
        fakes.dialogs.folders.push_back(dir.path());
        files.cmdOutput->click();
        files.txtKeyword->setText(QStringLiteral("key"));
        return files.txtOutput->text();
    }
    // Reads the Button role of a control's palette, where the tests expect the back colour set on
    // load to show.
    static QColor back(QWidget* control) { return control->palette().color(QPalette::Button); }

    // Declared in construction order: fakes must exist before program takes its services, and
    // program must exist before peers takes it. Members are built in this order and destroyed in
    // reverse.
    toolkit::testing::FakeServices fakes;
    Program program{fakes.services()};
    ToolPeers peers{program};
};

TEST_F(ProgramWindowsTest, TheSplashHandsOverToThePasswordGeneratorWithAllFourToolsLoaded) {
    EXPECT_TRUE(program.loadedTool(0)->isVisible());
    // Tools 1 to ToolCount-1 must already be loaded but hidden; only tool 0 is shown after the
    // splash.
    for (int k = 1; k < ToolCount; ++k) {
        ASSERT_NE(program.loadedTool(k), nullptr) << "the skin application loads every tool";
        EXPECT_TRUE(program.loadedTool(k)->isHidden());
    }
    // Every window, shown or not, carries a ToolChrome that knows its own index, a Banner with the
    // shared footer text and a non-empty mask.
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
    // The last check shows that OptType[0] of tool 3 did not take the colour given to OptType[2].
    EXPECT_NE(back((*encryption.OptType)[0]), QColor(0x90, 0, 0));
}

TEST_F(ProgramWindowsTest, ASwitchDuringAPasswordRunLeavesTheRunGoing) {
    auto& utama = tool<tools::FormUtama>(0);
    // A 36-character set, a length of 16 and a count of 9999 make a run long enough to switch
    // tools part-way through it.
    utama.PassText[0]->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    utama.txtLength->setText(QStringLiteral("16"));
    utama.txtResult->setText(QStringLiteral("9999"));
    ToolChrome& chrome = *ToolChrome::of(utama);

    bool switched = false, runningAfterSwitch = false, grewAfterSwitch = false;
    int atSwitch = 0;
    // Each batch of rows added to List1 calls back here. The callback acts twice: at the third
    // password, and once five more have arrived after the switch.
    QObject::connect(utama.List1->model(), &QAbstractItemModel::rowsInserted, &utama, [&] {
        const int count = utama.List1->count();
        if (!switched && count == 3) {
            switched = true;
            // The switch is posted with a zero timer, so it runs from the event loop rather than
            // from inside the model's signal.
            QTimer::singleShot(0, &utama, [&] {
                // A press and release on the chrome picture with index 2 moves to tool 2, as the
                // checks on loadedTool(2) confirm. Straight after it, the run must still show Stop
                // with Timer2 enabled.
                chrome.Picture1_MouseDown(2);
                chrome.Picture1_MouseUp(2);
                atSwitch = utama.List1->count();
                runningAfterSwitch = utama.cmdGenerate->text() == QStringLiteral("Stop") && utama.Timer2->isEnabled();
            });
        } else if (switched && atSwitch > 0 && count == atSwitch + 5 && !grewAfterSwitch) {
            grewAfterSwitch = true;
            // Clicking Generate again while it reads Stop ends the run; the click is posted for
            // the same reason as the switch.
            QTimer::singleShot(0, &utama, [&] { utama.cmdGenerate->click(); });
        }
    });
    // The checks below run right after this click, so they rely on it returning only once the run
    // has ended.
    utama.cmdGenerate->click();

    EXPECT_TRUE(switched);
    EXPECT_TRUE(runningAfterSwitch);
    EXPECT_TRUE(grewAfterSwitch) << "the hidden window went on generating";
    EXPECT_TRUE(utama.isHidden());
    EXPECT_TRUE(program.loadedTool(2)->isVisible());
    EXPECT_EQ(utama.cmdGenerate->text(), QStringLiteral("Generate!"));
    EXPECT_FALSE(peers.passwordGeneratorVisible());
}

TEST_F(ProgramWindowsTest, ASwitchDuringAFileRunLeavesTheRunGoing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto& files = tool<tools::FormFiles>(2);
    const QString output = readyFileRun(dir);
    ASSERT_FALSE(output.isEmpty());

    int widthAtSwitch = -1;
    bool runningAfterSwitch = false, grewAfterSwitch = false;
    QTimer watcher;
    watcher.setInterval(0);
    // Polls on every pass of the event loop while the click below runs the file. It waits until
    // the button reads Halt and the progress bar is wider than 1 pixel, that is, until the run has
    // made progress.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (files.cmdGenerate->text() != QStringLiteral("Halt") || files.ProsesBar->width() <= 1) {
            return;
        }
        if (widthAtSwitch < 0) {
            widthAtSwitch = files.ProsesBar->width();
            // Switches to tool 0 through the chrome mid-run and records whether the run still
            // reads Halt with Timer2 enabled.
            ToolChrome::of(files)->Picture1_MouseDown(0);
            ToolChrome::of(files)->Picture1_MouseUp(0);
            runningAfterSwitch = files.Timer2->isEnabled() && files.cmdGenerate->text() == QStringLiteral("Halt");
        } else if (files.ProsesBar->width() > widthAtSwitch) {
            grewAfterSwitch = true;
            watcher.stop();
        }
    });
    watcher.start();
    files.cmdGenerate->click();

    EXPECT_GT(widthAtSwitch, 0);
    EXPECT_TRUE(runningAfterSwitch);
    EXPECT_TRUE(grewAfterSwitch) << "the hidden window went on with its file";
    EXPECT_TRUE(files.isHidden());
    EXPECT_TRUE(program.loadedTool(0)->isVisible());
    // 24 << 20 is the input's 25,165,824 bytes: the output has the input's size when the run
    // completes.
    EXPECT_EQ(QFileInfo(output).size(), 24 << 20) << "the run went to its end";
    EXPECT_EQ(files.cmdGenerate->text(), QStringLiteral("Generate!"));
}

TEST_F(ProgramWindowsTest, CloseDuringAFileRunEndsTheProgramWithoutPullingTheWindowFromUnderTheRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto& files = tool<tools::FormFiles>(2);
    const QString output = readyFileRun(dir);
    ASSERT_FALSE(output.isEmpty());

    bool closed = false;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Closes through the chrome's close picture once the run is under way, and only once.
        // Polling stops first, so no further tick acts on the closing windows.
        if (!closed && files.cmdGenerate->text() == QStringLiteral("Halt") && files.ProsesBar->width() > 1) {
            closed = true;
            watcher.stop();
            ToolChrome::of(files)->pctClose_MouseUp();
        }
    });
    watcher.start();
    files.cmdGenerate->click();

    EXPECT_TRUE(closed);
    // When the click returns, tool 2 is unloaded and the exit splash is loaded. The output file is
    // gone, and the fake desktop's quit counter must rise within 5000 ms.
    EXPECT_EQ(program.loadedTool(2), nullptr);
    ASSERT_NE(program.loadedExitSplash(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(output)) << "a run cut short leaves no output";
    EXPECT_TRUE(QTest::qWaitFor([this] { return fakes.desktop.quits > 0; }, 5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// SIGTERM (a logout, kill), SIGHUP and SIGINT end the program in order: a run under way stops and removes what
// it wrote, also its named temporary file where the file system has no nameless ones, with no box; then the
// process ends.
TEST_F(ProgramWindowsTest, AnEndSignalDuringAFileRunStopsItCleanlyThenEnds) {
    toolkit::EndSignals endSignals;
    // The connection uses program as its context, so it ends when program is destroyed.
    QObject::connect(&endSignals, &toolkit::EndSignals::received, &program, [this] { program.endInOrder(); });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto& files = tool<tools::FormFiles>(2);
    // As the program wires them: the end signals know the output of a run under way.
    Program::Windows watched;
    // watchFileRuns fills the loaded hooks of a spare Windows. Calling the hook for index 2 with
    // files lets endSignals follow that window's runs, so runOutput() names the output while a run
    // is under way.
    watchFileRuns(watched, endSignals);
    watched.loaded[2](files);
    // A named temporary file and 1 MiB blocks make the run visible on disk: at the signal, the
    // directory holds big.bin and the temporary file.
    files.runOptions.unnamedTemporary = false;
    files.runOptions.blockBytes = 1 << 20;
    const QString output = readyFileRun(dir);
    ASSERT_FALSE(output.isEmpty());

    QStringList duringRun;
    std::string runOutputAtSignal;
    int quitsAtSignal = -1;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (files.cmdGenerate->text() == QStringLiteral("Halt") && files.ProsesBar->width() > 1) {
            watcher.stop();
            // Takes a snapshot of the directory, runOutput and the quit count just before SIGTERM,
            // since all three change once the ordered end runs.
            duringRun = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            runOutputAtSignal = endSignals.runOutput();
            quitsAtSignal = fakes.desktop.quits;
            // raise runs the handler that EndSignals installed. The checks after the click show
            // that the run stopped, its files were removed and the program quit once, with no
            // dialog shown.
            std::raise(SIGTERM);
        }
    });
    watcher.start();
    files.cmdGenerate->click();

    EXPECT_EQ(quitsAtSignal, 0);
    EXPECT_EQ(duringRun.size(), 2) << "the input and the run's temporary file";
    // runOutput holds the path in file-system encoding, so the expected value goes through
    // QFile::encodeName in the same way.
    EXPECT_EQ(runOutputAtSignal, QFile::encodeName(output).toStdString());
    EXPECT_EQ(endSignals.runOutput(), "") << "the run has ended";
    EXPECT_EQ(fakes.desktop.quits, 1);
    EXPECT_TRUE(fakes.dialogs.shown.empty()) << "no box on the way out";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.bin")});
    EXPECT_EQ(files.cmdGenerate->text(), QStringLiteral("Generate!"));
    // Restores the default SIGTERM action, so a later raise in this process is not caught by what
    // this test set up.
    std::signal(SIGTERM, SIG_DFL);
}

TEST_F(ProgramWindowsTest, AnEndSignalStoresTheGroupKeyOfAnOpenOptionsWindowThenEnds) {
    program.showOptions();
    frmOptions* options = program.loadedOptions();
    ASSERT_NE(options, nullptr);
    // Choosing optMessage[1] and typing a key leaves CM/PK unchanged until the ordered end stores
    // it.
    options->optMessage[1]->click();
    options->txtPublickey->setText(QStringLiteral("typed key"));
    ASSERT_NE(fakes.settings.values.value(QStringLiteral("CM/PK")), QStringLiteral("typed key"));
    program.endInOrder();
    EXPECT_EQ(fakes.settings.values.value(QStringLiteral("CM/PK")), QStringLiteral("typed key"));
    EXPECT_EQ(fakes.desktop.quits, 1);
    // A second ordered end must not quit again: the counter stays at 1.
    program.endInOrder();
    EXPECT_EQ(fakes.desktop.quits, 1) << "once";
}

// A settings store that cannot write, and says so in a box as the real one does.
class FailingSettings : public toolkit::testing::MemorySettings {
public:
    explicit FailingSettings(toolkit::Dialogs& dialogs) : dialogs_(dialogs) {}
    // Every write fails: nothing is stored, and the failure is reported through the dialogs
    // service, as a box in normal running.
    void write(const QString&, const QString&, const QString&) override {
        dialogs_.msgBox(QStringLiteral("The settings could not be saved"), toolkit::Buttons::Ok,
                        toolkit::Icon::Critical);
    }

private:
    toolkit::Dialogs& dialogs_;
};

// The ordered end waits for nobody: the failure to store an open Options window's group key is written to
// standard error instead of a box, and the program ends.
TEST(ProgramEnd, AFailureOnTheWayOutGoesToStandardErrorInsteadOfABox) {
    toolkit::testing::FakeServices fakes;
    FailingSettings settings(fakes.dialogs);
    // The fake services, with only the settings store swapped for the failing one.
    const toolkit::Services services{fakes.dialogs, fakes.clock,   fakes.random,      settings,
                                     fakes.editor,  fakes.desktop, fakes.windowShapes};
    Program program(services);
    ToolPeers peers(program);
    Program::Windows windows = programWindows(program, peers, services);
    // With no start splash, showOptions follows start() without any wait for a splash to go.
    windows.startSplash = nullptr;
    program.setWindows(std::move(windows));
    program.start();
    program.showOptions();
    frmOptions* options = program.loadedOptions();
    ASSERT_NE(options, nullptr);
    options->optMessage[1]->click();
    options->txtPublickey->setText(QStringLiteral("typed key"));
    // Counts the boxes before the end, so the check below shows that the write failure during the
    // end added none and went to standardError instead.
    const std::size_t boxesBefore = fakes.dialogs.shown.size();

    program.endInOrder();
    EXPECT_EQ(fakes.dialogs.shown.size(), boxesBefore) << "no box on the way out";
    EXPECT_EQ(fakes.dialogs.standardError, QStringList{QStringLiteral("The settings could not be saved")});
    EXPECT_EQ(fakes.desktop.quits, 1);
}

TEST_F(ProgramWindowsTest, TheDialogsReachTheToolsControls) {
    // The peers give dialogs the password list, the message result text and the Crypto File input,
    // each read or written on the live controls of tools 0, 1 and 2.
    EXPECT_EQ(&peers.passwordList(), tool<tools::FormUtama>(0).List1);
    tool<tools::FormMessage>(1).txtResult->setText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(peers.messageResult(), QStringLiteral("one\r\ntwo"));
    peers.setCryptoFileInput(QStringLiteral("/tmp/some file"));
    EXPECT_EQ(tool<tools::FormFiles>(2).txtInput->text(), QStringLiteral("/tmp/some file"));
}

TEST_F(ProgramWindowsTest, TheToolsOpenOneOfEachFileDialogThatClosingUnloads) {
    // Command4 of Crypto File opens the open-file dialog. A second showOpenFile keeps the same
    // instance rather than making another, and closing the dialog unloads it.
    tool<tools::FormFiles>(2).Command4->click();
    auto* openFile = qobject_cast<tools::frmBrowse*>(program.loadedOpenFile());
    ASSERT_NE(openFile, nullptr);
    EXPECT_TRUE(openFile->isVisible());
    program.showOpenFile();
    EXPECT_EQ(program.loadedOpenFile(), openFile);
    openFile->close();
    EXPECT_EQ(program.loadedOpenFile(), nullptr);

    program.showSaveAs();
    auto* saveAs = qobject_cast<tools::frmBrowse2*>(program.loadedSaveAs());
    ASSERT_NE(saveAs, nullptr);
    EXPECT_TRUE(saveAs->isVisible());
    saveAs->close();
    EXPECT_EQ(program.loadedSaveAs(), nullptr);
    // Flushes the deferred deletes left by the closed dialogs before the fixture ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace kavrino::shell

namespace kavrino::shell {
namespace {

TEST(ProgramWithoutSkin, EveryToolWindowShowsItsDesignPictureAsAPlainRectangle) {
    toolkit::testing::FakeServices fakes;
    // The setting is stored before the Program is built, so the windows come up with it.
    fakes.settings.values[QStringLiteral("Skin/PG")] = QStringLiteral("7");
    Program program{fakes.services()};
    ToolPeers peers{program};
    program.setWindows(programWindows(program, peers, fakes.services()));
    program.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.loadedStartSplash() == nullptr; }, 5000));
    EXPECT_TRUE(program.loadedTool(0)->isVisible());
    for (int k = 0; k < ToolCount; ++k) {
        const toolkit::Form& window = program.toolWindow(k);
        // The picture still comes from the Tidewater design path, while the empty mask leaves the
        // window a plain rectangle.
        EXPECT_EQ(window.picture().toImage(), QImage(skinPicturePath(Skin::Tidewater, k))) << "tool " << k;
        EXPECT_TRUE(window.mask().isEmpty()) << "tool " << k;
    }
}

} // namespace
} // namespace kavrino::shell
