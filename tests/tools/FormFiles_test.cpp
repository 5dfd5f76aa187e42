/*
 * Drives the FormFiles encrypt and decrypt window through its own widgets, the way a user would,
 * against faked dialogs, clock, settings and desktop services and a fake navigator, while the
 * files it reads and writes are real ones in a temporary directory. Each test fills the input box,
 * answers the folder picker from a queue of scripted folders, picks an action and clicks Generate.
 * It then checks the files on disk, the message boxes the fake dialogs recorded, and that the
 * window went back to rest. A click on Generate returns only once the run has ended, so anything a
 * test must do in the middle of a run is done from a zero-interval timer that fires inside one of
 * the run's yields to the event loop. Answers to Yes/No boxes are queued before the click that
 * raises them.
 */
#include <kavrino/tools/FormFiles.h>

#include <kavrino/toolkit/files.h>
#include <kavrino/toolkit/testing/doubles.h>

#include "../support/fake_navigator.h"
#include "../support/scoped_mount.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace kavrino::tools {
namespace {

using testsupport::FakeNavigator;
using toolkit::Answer;
using toolkit::Buttons;
using toolkit::Icon;

// Shown with the Critical icon when the input path does not exist and also when it names a pipe.
const QString kF1 = QStringLiteral("Input File was not found. Please check it again.");
// The Yes/No question raised when the output path already holds a file; No leaves the old output,
// the input and both paths as they were and the window idle, while Yes lets the run replace the
// file.
const QString kF2 = QStringLiteral("Outputfile already exist. Do you want to replace existing file?");
// The only box after a run is stopped by a second click on Generate (then captioned Halt); it
// carries the Information icon, and no success box follows it.
const QString kF3 = QStringLiteral("Processing has been terminated");

// Fills a buffer with xorshift32 output from a fixed seed, so every call with the same size yields
// the same bytes and a restored file can be compared with a freshly made copy of the input.
QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Keeps only the low 8 bits of the state for each byte; the three shifts run before the
        // first byte is stored.
        bytes[i] = static_cast<char>(x);
    }
    return bytes;
}

// The ASSERT macros here return only from this void helper, not from the calling test, which goes
// on even when the file could not be written in full.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one; tests that must tell these apart call QFile::exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists hidden and system entries too, leaving out only . and .., so an empty list shows that a
// run left not even a hidden partial file behind, and a one-name list shows the output is the sole
// entry.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Fixture giving each test a fresh temporary directory with in, out and back subfolders, a shown
// FormFiles built on the fakes, and helpers that act on the window's widgets as a user would.
class FormFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // mkdir refuses a folder that already exists, so each assert also shows the subfolder was
        // not there before.
        for (const char* sub : {"in", "out", "back"}) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8(sub)));
        }
        form.show();
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Stores a value under the CF section of the fake settings; tests set ROF and AOF this way
    // before clicking Generate, and leaving them unset gives the defaults the typed-output test
    // relies on.
    void setSetting(const char* key, const char* value) {
        fakes.settings.write(QStringLiteral("CF"), QString::fromUtf8(key), QString::fromUtf8(value));
    }
    // What the Open File dialog does with the file the user chose.
    void chooseInput(const QString& file) { form.txtInput->setText(file); }
    // Queues one folder for the fake folder dialog and clicks cmdOutput, which takes it; clicking
    // with the queue empty acts as Cancel and changes neither txtOutput nor OutputFolder.
    void pickFolder(const QString& folder) {
        fakes.dialogs.folders.push_back(folder);
        QTest::mouseClick(form.cmdOutput, Qt::LeftButton);
    }
    // Clicks one radio button of optJenis; index 0 encrypts and index 1 decrypts, and a click on
    // index 1 clears both path boxes.
    void chooseAction(int index) { QTest::mouseClick((*form.optJenis)[index], Qt::LeftButton); }
    // The same button starts a run and, while captioned Halt, stops it; the click returns only
    // when the run is over, so checks can follow it directly.
    void clickGenerate() { QTest::mouseClick(form.cmdGenerate, Qt::LeftButton); }
    // Gives the texts of every box the fake dialogs recorded, in the order shown, so a test can
    // compare a whole sequence such as the replace question followed by the success note.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& box : fakes.dialogs.shown) {
            texts << box.text;
        }
        return texts;
    }
    // The state the window must return to after every kind of run end, success, failure, refusal
    // or halt: caption back to Generate!, Timer2 stopped, and the clock, percent, both process
    // labels and the progress bar hidden.
    void expectIdle() {
        EXPECT_EQ(form.cmdGenerate->text(), QStringLiteral("Generate!"));
        EXPECT_FALSE(form.Timer2->isEnabled());
        EXPECT_TRUE(form.lblWaktu->isHidden());
        EXPECT_TRUE(form.lblPersen->isHidden());
        EXPECT_TRUE(form.lblProses[0]->isHidden());
        EXPECT_TRUE(form.lblProses[1]->isHidden());
        EXPECT_TRUE(form.ProsesBar->isHidden());
    }

    // Members are built in declaration order, so fakes and navigator must stay above form, whose
    // initializer takes them; form is also destroyed first, before them.
    toolkit::testing::FakeServices fakes;
    FakeNavigator navigator;
    // Removes itself and everything under it when the fixture is destroyed.
    QTemporaryDir dir;
    FormFiles form{fakes.services(), navigator};
};

// Pins the window's layout: controls are found by object names such as optJenis(0), which must
// match exactly, and Shape4 shares ProsesBar's rectangle. With no input chosen, txtOutput,
// cmdOutput and cmdGenerate start disabled.
TEST_F(FormFilesTest, WindowHasItsControlsInPlace) {
    EXPECT_EQ(form.size(), QSize(650, 453));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kavrino 1.0"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    for (const char* name : {"Frame1",       "optJenis(0)", "optJenis(1)", "Frame2",       "OptType(0)",   "OptType(1)",
                             "Label1",       "txtInput",    "Command4",    "Label2",       "txtOutput",    "cmdOutput",
                             "PassLabel(3)", "txtKeyword",  "cmdGenerate", "lblProses(0)", "lblProses(1)", "lblPersen",
                             "lblWaktu",     "Shape4",      "ProsesBar",   "Label3",       "Label4",       "Timer2"}) {
        EXPECT_NE(form.findChild<QObject*>(QString::fromUtf8(name)), nullptr) << name;
    }
    EXPECT_EQ(form.ProsesBar->geometry(), QRect(254, 249, 280, 13));
    EXPECT_EQ(form.Shape4->geometry(), form.ProsesBar->geometry());
    EXPECT_EQ(form.txtInput->geometry(), QRect(243, 177, 250, 20));
    EXPECT_EQ(form.cmdGenerate->geometry(), QRect(480, 273, 68, 25));
    EXPECT_TRUE(form.Frame2->isHidden());
    EXPECT_TRUE(form.optJenis->value(0));
    EXPECT_EQ(form.txtKeyword->maxLength(), 15);
    EXPECT_EQ(form.Timer2->interval(), 1000);
    EXPECT_TRUE(form.Label4->text().startsWith(QStringLiteral("Do not encrypt encrypted file")));
    EXPECT_EQ(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.Frame1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ((*form.optJenis)[1]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(form.txtOutput->isEnabled());
    EXPECT_FALSE(form.cmdOutput->isEnabled());
    EXPECT_FALSE(form.cmdGenerate->isEnabled());
    expectIdle();
}

// Walks the enable chain: an input path enables the output box and folder button but not Generate,
// which needs an output too.
TEST_F(FormFilesTest, EnableChainFolderPickerAndActionChoice) {
    chooseInput(QStringLiteral("/data/report.doc"));
    EXPECT_TRUE(form.txtOutput->isEnabled());
    EXPECT_TRUE(form.cmdOutput->isEnabled());
    EXPECT_FALSE(form.cmdGenerate->isEnabled());

    QTest::mouseClick(form.cmdOutput, Qt::LeftButton); // Cancel
    EXPECT_EQ(fakes.dialogs.folderTitles, QStringList{QStringLiteral("Select Folder")});
    EXPECT_EQ(form.txtOutput->text(), QString());
    EXPECT_EQ(form.OutputFolder, QString());

    pickFolder(QStringLiteral("/out"));
    // For encrypting, the output is the picked folder, a slash, enc- and the input's file name:
    // /out with report.doc gives /out/enc-report.doc.
    EXPECT_EQ(form.txtOutput->text(), QStringLiteral("/out/enc-report.doc"));
    EXPECT_EQ(form.OutputFolder, QStringLiteral("/out"));
    EXPECT_TRUE(form.cmdGenerate->isEnabled());

    QTest::mouseClick(form.cmdOutput, Qt::LeftButton); // Cancel again: nothing changes
    EXPECT_EQ(form.txtOutput->text(), QStringLiteral("/out/enc-report.doc"));
    EXPECT_EQ(form.OutputFolder, QStringLiteral("/out"));

    // Switching to decrypt empties both boxes and disables everything after the input again, even
    // though a folder was already picked.
    chooseAction(1);
    EXPECT_TRUE(form.optJenis->value(1));
    EXPECT_EQ(form.txtInput->text(), QString());
    EXPECT_EQ(form.txtOutput->text(), QString());
    EXPECT_FALSE(form.txtOutput->isEnabled());
    EXPECT_FALSE(form.cmdOutput->isEnabled());
    EXPECT_FALSE(form.cmdGenerate->isEnabled());

    chooseInput(QStringLiteral("/out/enc-report.doc"));
    pickFolder(QStringLiteral("/"));
    // Decrypting drops the enc- prefix, and the root folder gets no doubled slash: / with
    // enc-report.doc gives /report.doc.
    EXPECT_EQ(form.txtOutput->text(), QStringLiteral("/report.doc"));

    // Command4 is handed to the navigator's openFile, counted once, with no box shown.
    QTest::mouseClick(form.Command4, Qt::LeftButton);
    EXPECT_EQ(navigator.openFile, 1);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

// The label shows the time since StartTime, read from the fake clock, as HH:MM:SS and wraps every
// 24 hours: 86400 + 3661 = 90061 seconds leaves 3661 after a full day, which is 01:01:01, and 3725
// seconds is 1 hour, 2 minutes and 5 seconds. The start lies half a minute before midnight, so
// most cases cross into the next day, which must not matter.
TEST_F(FormFilesTest, ElapsedClockShowsHoursMinutesSecondsAndWrapsAtADay) {
    const QDateTime start(QDate(2026, 3, 1), QTime(23, 59, 30));
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86399, "23:59:59"}, {86400 + 3661, "01:01:01"}};
    for (const auto& c : cases) {
        form.StartTime = start;
        fakes.clock.set(start.addSecs(c.seconds));
        // Emitting the tick by hand runs one update at once, without waiting out the 1000 ms
        // interval.
        emit form.Timer2->tick();
        EXPECT_EQ(form.lblWaktu->text(), QString::fromUtf8(c.text)) << c.seconds;
    }
}

// One parameter set: the ROF and AOF settings as text, and the answer to queue when ROF makes the
// form ask whether to remove the input; the answer is queued only when ROF is 2.
struct EndOfRun {
    const char* rof;
    const char* aof;
    Answer removeAnswer; // to F4, when ROF asks
};

// Lets gtest print the parameter readably in failure messages; the answer is left out, as the
// generated test name carries it.
void PrintTo(const EndOfRun& end, std::ostream* out) {
    *out << "ROF " << end.rof << ", AOF " << end.aof;
}

// Reuses FormFilesTest's setup for each EndOfRun value.
class FormFilesRoundTrip : public FormFilesTest, public ::testing::WithParamInterface<EndOfRun> {};

// Encrypts in/plain.bin into out/, then decrypts the result into back/.
TEST_P(FormFilesRoundTrip, EncryptThenDecryptRestoresTheFile) {
    // asks and removes predict the form's behaviour from the settings: ROF 1 removes the input
    // silently, ROF 2 asks and removes only on Yes, and any other value, such as 0 or keep, leaves
    // it. For {2, 0, No} asks is true and removes false, so the input must survive.
    const EndOfRun end = GetParam();
    setSetting("ROF", end.rof);
    setSetting("AOF", end.aof);
    const QString rof = QString::fromUtf8(end.rof);
    const bool asks = rof == u"2";
    const bool removes = rof == u"1" || (asks && end.removeAnswer == Answer::Yes);

    // 100000 bytes; the encrypted file must keep exactly that length yet differ from the input's
    // bytes.
    const QByteArray original = pattern(100'000);
    const QString plain = path(QStringLiteral("in/plain.bin"));
    const QString encrypted = path(QStringLiteral("out/enc-plain.bin"));
    const QString restored = path(QStringLiteral("back/plain.bin"));
    writeFile(plain, original);

    form.txtKeyword->setText(QStringLiteral("Secret"));
    chooseInput(plain);
    pickFolder(path(QStringLiteral("out")));
    ASSERT_EQ(form.txtOutput->text(), encrypted);
    // Queued only when a question is expected, so the scripted answers match the boxes the form
    // raises.
    if (asks) {
        fakes.dialogs.answers.push_back(end.removeAnswer);
    }
    clickGenerate();

    const QByteArray cipher = readFile(encrypted);
    EXPECT_EQ(cipher.size(), original.size());
    EXPECT_NE(cipher, original);
    EXPECT_EQ(QFile::exists(plain), !removes);
    // ROF 1 shows no box at all; every other value shows exactly one, the question for ROF 2 or a
    // plain success note.
    ASSERT_EQ(fakes.dialogs.shown.size(), rof == u"1" ? 0u : 1u);
    if (asks) {
        const auto& box = fakes.dialogs.shown[0];
        EXPECT_EQ(box.text, QStringLiteral("Encrypting File has been Finished Successfully.\rDo you want to remove "
                                           "Input File ?"));
        EXPECT_EQ(box.buttons, Buttons::YesNo);
        EXPECT_EQ(box.icon, Icon::Question);
        EXPECT_EQ(box.title, QStringLiteral("Confirmation"));
    } else if (rof != u"1") {
        const auto& box = fakes.dialogs.shown[0];
        EXPECT_EQ(box.text, QStringLiteral("Encrypting File has been Finished Successfully"));
        EXPECT_EQ(box.buttons, Buttons::Ok);
        EXPECT_EQ(box.icon, Icon::None);
        EXPECT_EQ(box.title, QString());
    }
    // A successful run clears both paths, disables cmdOutput and Generate, and resets the clock to
    // 00:00:00 and the percent to 0%, all on top of the idle state.
    EXPECT_EQ(form.txtInput->text(), QString());
    EXPECT_EQ(form.txtOutput->text(), QString());
    EXPECT_FALSE(form.cmdOutput->isEnabled());
    EXPECT_FALSE(form.cmdGenerate->isEnabled());
    EXPECT_EQ(form.lblWaktu->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(form.lblPersen->text(), QStringLiteral("0%"));
    expectIdle();
    // Only AOF exactly 1 opens the folder last picked for output; yes and 0 open nothing.
    const QStringList opened =
        QString::fromUtf8(end.aof) == u"1" ? QStringList{path(QStringLiteral("out"))} : QStringList{};
    EXPECT_EQ(fakes.desktop.openedFolders, opened);

    // Clears the recorded boxes but not the opened folders, so after decrypting the back folder
    // must be the second entry of that list.
    fakes.dialogs.shown.clear();
    chooseAction(1);
    chooseInput(encrypted);
    pickFolder(path(QStringLiteral("back")));
    // enc-plain.bin from out decrypts into back/plain.bin, the prefix dropped.
    ASSERT_EQ(form.txtOutput->text(), restored);
    if (asks) {
        fakes.dialogs.answers.push_back(end.removeAnswer);
    }
    clickGenerate();

    // The restored file must equal the input's bytes exactly; the encrypted file is then removed
    // or kept by the same ROF rule as the plain one was.
    EXPECT_EQ(readFile(restored), original);
    EXPECT_EQ(QFile::exists(encrypted), !removes);
    if (asks) {
        ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
        EXPECT_TRUE(fakes.dialogs.shown[0].text.startsWith(QStringLiteral("Decrypting File has been Finished")));
    } else if (rof != u"1") {
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Decrypting File has been Finished Successfully")});
    } else {
        EXPECT_TRUE(fakes.dialogs.shown.empty());
    }
    if (QString::fromUtf8(end.aof) == u"1") {
        EXPECT_EQ(fakes.desktop.openedFolders.size(), 2);
        EXPECT_EQ(fakes.desktop.openedFolders.value(1), path(QStringLiteral("back")));
    } else {
        EXPECT_TRUE(fakes.desktop.openedFolders.empty());
    }
    expectIdle();
}

// Covers ROF 0 and 1 with both AOF values, ROF 2 with each answer, and unknown values for both
// settings, which must act like 0. The name generator builds, for instance, ROF_2_AOF_1_Yes from
// {2, 1, Yes}; gtest accepts only letters, digits and underscores in names, which these setting
// values keep.
INSTANTIATE_TEST_SUITE_P(RemoveAndOpenSettings, FormFilesRoundTrip,
                         ::testing::Values(EndOfRun{"0", "0", Answer::Ok}, EndOfRun{"0", "1", Answer::Ok},
                                           EndOfRun{"1", "0", Answer::Ok}, EndOfRun{"1", "1", Answer::Ok},
                                           EndOfRun{"2", "1", Answer::Yes}, EndOfRun{"2", "0", Answer::No},
                                           EndOfRun{"keep", "yes", Answer::Ok}),
                         [](const ::testing::TestParamInfo<EndOfRun>& testInfo) {
                             const EndOfRun& end = testInfo.param;
                             const char* answer = end.removeAnswer == Answer::Yes  ? "_Yes"
                                                  : end.removeAnswer == Answer::No ? "_No"
                                                                                   : "";
                             return std::string("ROF_") + end.rof + "_AOF_" + end.aof + answer;
                         });

// An output typed straight into txtOutput, with no folder picked, is used as is: the three input
// bytes land there, and the input stays after the one Confirmation box.
TEST_F(FormFilesTest, TypedOutputWithDefaultsAsksAndOpensNoFolder) {
    const QString plain = path(QStringLiteral("in/a.txt"));
    const QString typed = path(QStringLiteral("out/typed.bin"));
    writeFile(plain, QByteArrayLiteral("abc"));
    chooseInput(plain);
    form.txtOutput->setText(typed);
    clickGenerate(); // defaults: ROF "2" asks (scripted No), AOF "1" but no folder was picked

    EXPECT_EQ(readFile(typed).size(), 3);
    EXPECT_TRUE(QFile::exists(plain));
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].title, QStringLiteral("Confirmation"));
    EXPECT_TRUE(fakes.desktop.openedFolders.empty());
}

// OutputFolder keeps the last folder picked, and typing a path into txtOutput does not change it:
// the file goes to in/typed.bin, yet the unset AOF opens out.
TEST_F(FormFilesTest, TypedOutputOpensTheLastPickedFolderNotTheTypedOne) {
    const QString plain = path(QStringLiteral("in/a.txt"));
    writeFile(plain, QByteArrayLiteral("abc"));
    setSetting("ROF", "0");
    chooseInput(plain);
    pickFolder(path(QStringLiteral("back")));
    pickFolder(path(QStringLiteral("out"))); // the last pick
    const QString typed = path(QStringLiteral("in/typed.bin"));
    form.txtOutput->setText(typed);
    clickGenerate();

    EXPECT_EQ(readFile(typed).size(), 3);
    EXPECT_EQ(fakes.desktop.openedFolders, QStringList{path(QStringLiteral("out"))});
}

// Uses its own FormFiles, built on Services with the fake dialogs swapped for WatchingDialogs, so
// it can look at Timer2 while each box is up. The output already exists, so the first box of each
// click is the replace question, and Timer2 must be stopped at that moment; No leaves the old
// file, Yes lets the run replace it.
TEST_F(FormFilesTest, TheElapsedClockIsHeldWhileTheReplaceQuestionIsUp) {
    // A box that looks at the clock while it is up.
    struct WatchingDialogs : toolkit::testing::ScriptedDialogs {
        std::function<void()> look;
        // Calls look, when set, before the box is answered, so it sees the window as the user
        // would while the box is up.
        Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) override {
            if (look) {
                look();
            }
            return ScriptedDialogs::msgBox(text, buttons, icon, title);
        }
    } dialogs;
    // The aggregate must follow Services' member order; every service but dialogs comes from the
    // shared fakes.
    toolkit::Services services{dialogs,      fakes.clock,   fakes.random,      fakes.settings,
                               fakes.editor, fakes.desktop, fakes.windowShapes};
    FormFiles files(services, navigator);
    files.show();
    const QString plain = path(QStringLiteral("in/a.txt"));
    const QString existing = path(QStringLiteral("out/a.bin"));
    writeFile(plain, QByteArrayLiteral("abc"));
    writeFile(existing, QByteArrayLiteral("old"));
    setSetting("ROF", "0");
    setSetting("AOF", "0");
    files.txtInput->setText(plain);
    files.txtOutput->setText(existing);
    std::vector<bool> ticking;
    // Records, for each box in order, whether Timer2 was running; front() is the replace question.
    dialogs.look = [&] { ticking.push_back(files.Timer2->isEnabled()); };
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        dialogs.answers.push_back(answer);
        ticking.clear();
        QTest::mouseClick(files.cmdGenerate, Qt::LeftButton);
        ASSERT_FALSE(ticking.empty());
        EXPECT_FALSE(ticking.front()) << "the clock runs on while the user is asked";
    }
    EXPECT_EQ(readFile(existing).size(), 3); // replaced after Yes
}

// An input path that does not exist is refused before any file is made: one Critical box, out left
// empty, both paths kept.
TEST_F(FormFilesTest, MissingInputIsReportedAndKeepsTheBoxes) {
    const QString missing = path(QStringLiteral("in/missing.bin"));
    chooseInput(missing);
    pickFolder(path(QStringLiteral("out")));
    // Preset to a nonzero time so a reset to zero would show.
    form.lblWaktu->setText(QStringLiteral("00:00:07"));
    clickGenerate();

    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text, kF1);
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
    EXPECT_EQ(fakes.dialogs.shown[0].buttons, Buttons::Ok);
    EXPECT_TRUE(entries(path(QStringLiteral("out"))).empty());
    EXPECT_EQ(form.txtInput->text(), missing);
    EXPECT_EQ(form.txtOutput->text(), path(QStringLiteral("out/enc-missing.bin")));
    EXPECT_EQ(form.lblWaktu->text(), QStringLiteral("00:00:07")); // set only by a run that reached the transform
    expectIdle();
}

// A run that fails says so with the output path and the reason, unlike a Halt, and then the window is as after
// a Halt: idle, the clock back at zero, the paths still in the boxes, the input untouched.
TEST_F(FormFilesTest, AFailedRunTellsTheOutputAndTheReason) {
    // A 1 MiB input, far larger than the 64 KiB tmpfs used for the full-disk case.
    const QString plain = path(QStringLiteral("in/plain.bin"));
    const QByteArray original = pattern(1 << 20);
    writeFile(plain, original);
    QDir(dir.path()).mkdir(QStringLiteral("small"));
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    QDir(dir.path()).mkdir(QStringLiteral("gone"));
    std::unique_ptr<testsupport::ScopedMount> small, readOnly;
    QString readOnlyReason = QStringLiteral("The output folder is read-only: Permission denied.");
    std::string skipped;
    // root ignores permission bits, so as root the read-only case needs a read-only mount and its
    // reason changes to Read-only file system; other users get a folder with mode 0500, where
    // writes are refused with Permission denied, and the full-disk case is skipped.
    if (::geteuid() == 0) {
        std::string why;
        small = testsupport::ScopedMount::tmpfs(path(QStringLiteral("small")).toStdString(), 64 << 10, why);
        readOnly = testsupport::ScopedMount::readOnly(path(QStringLiteral("ro")).toStdString(), why);
        if (!small || !readOnly) {
            skipped = why;
        }
        readOnlyReason = QStringLiteral("The output folder is read-only: Read-only file system.");
    } else {
        ::chmod(QFile::encodeName(path(QStringLiteral("ro"))).constData(), 0500);
        skipped = "a full disk needs a small tmpfs, which only root can mount";
    }
    // As root the read-only case waits on its mount; otherwise chmod has already prepared it.
    const bool readOnlyReady = readOnly || ::geteuid() != 0;
    struct Case {
        QString folder;
        QString reason;
        bool removeFolder;
    };
    // gone is picked while it exists and removed just before Generate, so the folder disappears
    // between the choice and the run.
    const Case cases[] = {
        {path(QStringLiteral("gone")), QStringLiteral("The output folder does not exist."), true},
        {path(QStringLiteral("ro")), readOnlyReason, false},
        {path(QStringLiteral("small")), QStringLiteral("The disk is full: No space left on device."), false},
    };
    // Cases whose mount failed are left out here and reported by GTEST_SKIP at the end.
    for (const Case& c : cases) {
        if ((c.folder.endsWith(QStringLiteral("small")) && !small) ||
            (c.folder.endsWith(QStringLiteral("ro")) && !readOnlyReady)) {
            continue;
        }
        SCOPED_TRACE(c.folder.toStdString());
        fakes.dialogs.shown.clear();
        chooseInput(plain);
        pickFolder(c.folder);
        const QString output = form.txtOutput->text();
        if (c.removeFolder) {
            QDir(c.folder).removeRecursively();
        }
        form.lblWaktu->setText(QStringLiteral("00:00:07"));
        clickGenerate();

        ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
        EXPECT_EQ(fakes.dialogs.shown[0].text,
                  QStringLiteral("Output File could not be written:\n%1\n\n%2").arg(output, c.reason));
        EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
        EXPECT_EQ(fakes.dialogs.shown[0].buttons, Buttons::Ok);
        // A failed run leaves no output and, where the folder still exists, nothing else in it
        // either; the input is unchanged, both paths stay, and the clock preset to 00:00:07 has
        // been reset by the run.
        EXPECT_FALSE(QFile::exists(output));
        if (QFileInfo::exists(c.folder)) {
            EXPECT_TRUE(entries(c.folder).empty());
        }
        EXPECT_EQ(readFile(plain), original);
        EXPECT_EQ(form.txtInput->text(), plain);
        EXPECT_EQ(form.txtOutput->text(), output);
        EXPECT_EQ(form.lblWaktu->text(), QStringLiteral("00:00:00"));
        EXPECT_TRUE(fakes.desktop.openedFolders.empty());
        expectIdle();
    }
    ::chmod(QFile::encodeName(path(QStringLiteral("ro"))).constData(), 0700);
    // Skipped only after every case that could be prepared has run, so the test still reports why
    // the rest were left out.
    if (!skipped.empty()) {
        GTEST_SKIP() << "the other cases ran; not all mounts could be made: " << skipped;
    }
}

// A file that appears at the output name while the run works is never replaced: the run fails, says so, and
// the other file stays as it was.
TEST_F(FormFilesTest, AFileAppearingAtTheOutputNameDuringARunIsKept) {
    // ROF 1 would remove the input after a success; here it must stay, as the run fails.
    setSetting("ROF", "1");
    const QString plain = path(QStringLiteral("in/plain.bin"));
    const QByteArray original = pattern(8 << 20);
    writeFile(plain, original);
    chooseInput(plain);
    pickFolder(path(QStringLiteral("out")));
    const QString output = form.txtOutput->text();
    // Set so the 8 MiB run spans several 1 MiB blocks, giving the zero-interval watcher a turn
    // while the caption reads Halt; it plants a file at the output name once.
    form.runOptions.blockBytes = 1 << 20;
    form.runOptions.slice = std::chrono::nanoseconds(0);
    bool planted = false;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!planted && form.cmdGenerate->text() == QStringLiteral("Halt")) {
            planted = true;
            watcher.stop();
            writeFile(output, QByteArrayLiteral("the user's own file"));
        }
    });
    watcher.start();
    clickGenerate();

    ASSERT_TRUE(planted);
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text,
              QStringLiteral("Output File could not be written:\n%1\n\nAnother file appeared at the output name "
                             "during processing; it was left as it was.")
                  .arg(output));
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
    EXPECT_EQ(readFile(output), QByteArrayLiteral("the user's own file"));
    EXPECT_EQ(readFile(plain), original) << "the input stays after a failed run";
    // out then holds only the planted file under the output name: the run left no partial file
    // beside it.
    EXPECT_EQ(entries(path(QStringLiteral("out"))), QStringList{QStringLiteral("enc-plain.bin")});
    expectIdle();
}

// runFailureText puts the reason under a fixed heading and the output path. The reason depends on
// the status and, for several statuses, on the errno: OutputNotMade gives does not exist for
// ENOENT, read-only for EROFS and cannot be created for EMFILE, the last two with the system's
// message for that errno after a colon. For OutputNameTooLong the second value is a byte limit
// shown in parentheses: 255 gives (255 bytes).
TEST_F(FormFilesTest, RunFailureTextsNameEveryReason) {
    using engine::CryptFileStatus;
    const QString out = QStringLiteral("/o/enc-a.bin");
    const std::pair<engine::CryptFileResult, QString> cases[] = {
        {{CryptFileStatus::InputUnreadable, EACCES}, "Input File cannot be read: Permission denied."},
        {{CryptFileStatus::InputNotFile, 0}, "Input File is not a regular file."},
        {{CryptFileStatus::InputChanged, 0}, "Input File changed its size during processing."},
        {{CryptFileStatus::OutputNotMade, ENOENT}, "The output folder does not exist."},
        {{CryptFileStatus::OutputNotMade, EROFS}, "The output folder is read-only: Read-only file system."},
        {{CryptFileStatus::OutputNotMade, EMFILE}, "The output file cannot be created: Too many open files."},
        {{CryptFileStatus::OutputNotWritten, ENOSPC}, "The disk is full: No space left on device."},
        {{CryptFileStatus::OutputNotWritten, ENOENT}, "The output folder was removed during processing."},
        {{CryptFileStatus::OutputNotWritten, EIO}, "The output file cannot be written: Input/output error."},
        {{CryptFileStatus::OutputTaken, EEXIST},
         "Another file appeared at the output name during processing; it was left as it was."},
        {{CryptFileStatus::OutputIsFolder, EISDIR}, "The output name is a folder."},
        {{CryptFileStatus::OutputDangling, ENOENT}, "The output name is a link to a file that does not exist."},
        {{CryptFileStatus::OutputNameTooLong, 255}, "The output file name is longer than its disk allows (255 bytes)."},
        {{CryptFileStatus::OutputNameRefused, EPERM},
         "The disk of the output folder cannot hold a character of the output file name: Operation not permitted."},
    };
    for (const auto& [result, reason] : cases) {
        EXPECT_EQ(runFailureText(out, result),
                  QStringLiteral("Output File could not be written:\n/o/enc-a.bin\n\n") + reason);
    }
}

// A pipe is not a file to transform: it is refused at once as no input file, never waited on for a writer.
TEST_F(FormFilesTest, APipeAsInputDoesNotHang) {
    // mkfifo makes a named pipe with owner read and write; the form must give the same kF1 box as
    // for a missing file and make nothing in out.
    const QString pipe = path(QStringLiteral("in/pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    chooseInput(pipe);
    pickFolder(path(QStringLiteral("out")));
    clickGenerate();
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text, kF1);
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
    EXPECT_TRUE(entries(path(QStringLiteral("out"))).empty());
    expectIdle();
}

// With ROF and AOF 0, only the replace question and the success note can appear.
TEST_F(FormFilesTest, ExistingOutputIsReplacedOnlyAfterYes) {
    setSetting("ROF", "0");
    setSetting("AOF", "0");
    const QString plain = path(QStringLiteral("in/plain.bin"));
    const QString output = path(QStringLiteral("out/enc-plain.bin"));
    const QByteArray original = pattern(5000);
    writeFile(plain, original);
    writeFile(output, QByteArrayLiteral("old output"));
    chooseInput(plain);
    pickFolder(path(QStringLiteral("out")));

    // No: the old output, the input and both paths stay, and the window is idle.
    fakes.dialogs.answers.push_back(Answer::No);
    clickGenerate();
    EXPECT_EQ(shownTexts(), QStringList{kF2});
    EXPECT_EQ(fakes.dialogs.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Question);
    EXPECT_EQ(readFile(output), QByteArrayLiteral("old output"));
    EXPECT_EQ(readFile(plain), original);
    EXPECT_EQ(form.txtInput->text(), plain);
    EXPECT_EQ(form.txtOutput->text(), output);
    expectIdle();

    fakes.dialogs.shown.clear();
    // Yes: the question, then the success note; the output now has the input's 5000-byte length
    // and is the only entry in out, with no temporary file left.
    fakes.dialogs.answers.push_back(Answer::Yes);
    clickGenerate();
    EXPECT_EQ(shownTexts(), (QStringList{kF2, QStringLiteral("Encrypting File has been Finished Successfully")}));
    EXPECT_EQ(readFile(output).size(), original.size());
    EXPECT_EQ(readFile(plain), original);
    EXPECT_EQ(entries(path(QStringLiteral("out"))), QStringList{QStringLiteral("enc-plain.bin")});
    expectIdle();
}

// Three spellings of the input as output: the same path, a path through .. and ., and a symbolic
// link in out pointing at it.
TEST_F(FormFilesTest, OutputNamingTheInputFileIsRefused) {
    const QString plain = path(QStringLiteral("in/plain.bin"));
    const QByteArray original = pattern(300);
    writeFile(plain, original);
    ASSERT_TRUE(QFile::link(plain, path(QStringLiteral("out/link.bin"))));
    chooseInput(plain);
    for (const QString& same :
         {plain, path(QStringLiteral("out/../in/./plain.bin")), path(QStringLiteral("out/link.bin"))}) {
        fakes.dialogs.shown.clear();
        // Yes is queued for both a replace and a remove question, so if the form asked instead of
        // refusing it would go ahead; exactly one box, the refusal, must appear, with the input
        // unchanged. The list is reassigned, not appended to, so leftover answers do not carry
        // over.
        fakes.dialogs.answers = {Answer::Yes, Answer::Yes};
        form.txtOutput->setText(same);
        clickGenerate();

        ASSERT_EQ(fakes.dialogs.shown.size(), 1u) << same.toStdString();
        EXPECT_EQ(fakes.dialogs.shown[0].text,
                  QStringLiteral("Output File must differ from Input File. Please check it "
                                 "again."));
        EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
        EXPECT_EQ(readFile(plain), original);
        EXPECT_EQ(form.txtOutput->text(), same);
        expectIdle();
    }
}

// Names compared as text let a second name of the input through, and "Yes" to F2 then deleted the input: a
// hard link, a bind mount of its folder, and another case of its name or of its folder's on a disk that ignores
// case are all the input.
TEST_F(FormFilesTest, EveryOtherNameOfTheInputIsRefused) {
    const QString plain = path(QStringLiteral("in/REPORT.TXT"));
    const QByteArray original = pattern(300);
    writeFile(plain, original);
    // A hard link shares the input's file but neither its path nor a symbolic link to it; this
    // case needs no privileges and always runs.
    ASSERT_EQ(::link(QFile::encodeName(plain).constData(), QFile::encodeName(path("out/hard.txt")).constData()), 0);
    QStringList others{path(QStringLiteral("out/hard.txt"))};
    std::string why;
    QDir(dir.path()).mkdir(QStringLiteral("again"));
    QDir(dir.path()).mkdir(QStringLiteral("stick"));
    // Both mounts may fail without privileges; each failure sets why and drops its cases.
    const auto bound = testsupport::ScopedMount::bind(path("in").toStdString(), path("again").toStdString(), why);
    const auto stick = testsupport::ScopedMount::fat(path("stick").toStdString(), why);
    if (bound) {
        others << path(QStringLiteral("again/REPORT.TXT"));
    }
    if (stick) {
        QDir(dir.path()).mkpath(QStringLiteral("stick/docs"));
        writeFile(path(QStringLiteral("stick/docs/REPORT.TXT")), original);
        // On the FAT mount, which ignores case, a copy of the input is made and two spellings
        // differing only in the case of the name or of the folder are tried against it.
        others << path(QStringLiteral("stick/docs/report.txt")) << path(QStringLiteral("stick/DOCS/REPORT.TXT"));
    }
    for (const QString& same : others) {
        SCOPED_TRACE(same.toStdString());
        // Cases on the stick take the stick's copy as input; the rest use in/REPORT.TXT.
        const QString input =
            same.contains(QStringLiteral("stick")) ? path(QStringLiteral("stick/docs/REPORT.TXT")) : plain;
        chooseInput(input);
        fakes.dialogs.shown.clear();
        fakes.dialogs.answers = {Answer::Yes, Answer::Yes};
        form.txtOutput->setText(same);
        clickGenerate();
        ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
        EXPECT_EQ(fakes.dialogs.shown[0].text,
                  QStringLiteral("Output File must differ from Input File. Please check it again."));
        EXPECT_EQ(readFile(input), original);
        expectIdle();
    }
    // Skips after the hard-link case and any mounted cases have run.
    if (!bound || !stick) {
        GTEST_SKIP() << "the hard link was tried; " << why;
    }
}

// An output that is a folder, a link to nothing or a name too long for the disk is refused with its own reason
// (before the run reads anything, which the engine's tests pin).
TEST_F(FormFilesTest, AnOutputThatCannotBeWrittenIsRefusedWithItsReason) {
    // Each output is refused with its own reason: an existing folder, a symbolic link to the
    // missing nowhere, and a name of 300 n characters, above 255 bytes.
    const QString plain = path(QStringLiteral("in/plain.bin"));
    writeFile(plain, pattern(5000));
    QDir(dir.path()).mkpath(QStringLiteral("out/folder"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("out/dangling"))));
    const std::pair<QString, QString> cases[] = {
        {path(QStringLiteral("out/folder")), QStringLiteral("The output name is a folder.")},
        {path(QStringLiteral("out/dangling")),
         QStringLiteral("The output name is a link to a file that does not exist.")},
        {path(QStringLiteral("out/") + QString(300, u'n')),
         QStringLiteral("The output file name is longer than its disk allows (255 bytes).")},
    };
    for (const auto& [output, reason] : cases) {
        SCOPED_TRACE(reason.toStdString());
        chooseInput(plain);
        form.txtOutput->setText(output);
        fakes.dialogs.shown.clear();
        clickGenerate();
        ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
        EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
        EXPECT_TRUE(fakes.dialogs.shown[0].text.endsWith(reason)) << fakes.dialogs.shown[0].text.toStdString();
        expectIdle();
    }
    // Nothing was made in out or inside folder: only the two entries set up here remain, listed by
    // name.
    EXPECT_EQ(entries(path(QStringLiteral("out"))), (QStringList{"dangling", "folder"}));
    EXPECT_TRUE(entries(path(QStringLiteral("out/folder"))).isEmpty());
}

// A name that is not valid UTF-8 (as Open File hands it over) is read by its bytes and gives an output whose
// name has the same bytes after "enc-".
TEST_F(FormFilesTest, AnInputNameThatIsNotUtf8IsReadByItsBytes) {
    // The input is written with std::ofstream on its native byte path so no text decoding touches
    // the name, and pathFromLocal turns it into the QString that Open File would hand over.
    setSetting("ROF", "0");
    setSetting("AOF", "0");
    const std::string in = toolkit::localPath(path(QStringLiteral("in"))) + "/caf\xE9.bin";
    const QByteArray original = pattern(3000);
    std::ofstream(in, std::ios::binary).write(original.constData(), original.size());
    chooseInput(toolkit::pathFromLocal(in));
    pickFolder(path(QStringLiteral("out")));
    clickGenerate();
    EXPECT_EQ(shownTexts(), QStringList{"Encrypting File has been Finished Successfully"});
    // The output is opened by its bytes too: enc- followed by exactly the input name's bytes,
    // holding 3000 bytes.
    std::ifstream out(toolkit::localPath(path(QStringLiteral("out"))) + "/enc-caf\xE9.bin", std::ios::binary);
    ASSERT_TRUE(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}).size(), 3000u);
}

// A USB stick: encrypting onto it and decrypting back through the window both succeed.
TEST_F(FormFilesTest, AFatStickWorksBothWays) {
    // Mounting FAT needs privileges; without the mount the test is skipped.
    QDir(dir.path()).mkdir(QStringLiteral("stick"));
    std::string why;
    const auto stick = testsupport::ScopedMount::fat(path("stick").toStdString(), why);
    if (!stick) {
        GTEST_SKIP() << why;
    }
    setSetting("ROF", "0");
    setSetting("AOF", "0");
    const QByteArray original = pattern(200000);
    writeFile(path(QStringLiteral("in/photo.jpg")), original);
    chooseInput(path(QStringLiteral("in/photo.jpg")));
    pickFolder(path(QStringLiteral("stick")));
    clickGenerate();
    EXPECT_EQ(shownTexts(), QStringList{"Encrypting File has been Finished Successfully"});
    chooseAction(1);
    chooseInput(path(QStringLiteral("stick/enc-photo.jpg")));
    pickFolder(path(QStringLiteral("back")));
    clickGenerate();
    EXPECT_EQ(readFile(path(QStringLiteral("back/photo.jpg"))), original);
    // After both runs the stick holds only the encrypted file, with no partial or temporary file
    // beside it, and one success note was shown per run.
    EXPECT_EQ(entries(path(QStringLiteral("stick"))), QStringList{"enc-photo.jpg"});
    EXPECT_EQ(fakes.dialogs.shown.size(), 2u);
}

// The output name contains *, which as a wildcard would also match a1.bin and ab.bin; only the
// file literally named a*.bin may be replaced, after Yes, and the other two must keep their
// contents.
TEST_F(FormFilesTest, PathsWithPatternCharactersAreLiteral) {
    setSetting("ROF", "0");
    const QString plain = path(QStringLiteral("in/plain.bin"));
    writeFile(plain, pattern(1000));
    const QString output = path(QStringLiteral("out/a*.bin"));
    writeFile(output, QByteArrayLiteral("old"));
    writeFile(path(QStringLiteral("out/a1.bin")), QByteArrayLiteral("keep me"));
    writeFile(path(QStringLiteral("out/ab.bin")), QByteArrayLiteral("keep me too"));
    chooseInput(plain);
    form.txtOutput->setText(output);
    fakes.dialogs.answers.push_back(Answer::Yes);
    clickGenerate();

    EXPECT_EQ(shownTexts(), (QStringList{kF2, QStringLiteral("Encrypting File has been Finished Successfully")}));
    EXPECT_EQ(readFile(output).size(), 1000);
    EXPECT_EQ(readFile(path(QStringLiteral("out/a1.bin"))), QByteArrayLiteral("keep me"));
    EXPECT_EQ(readFile(path(QStringLiteral("out/ab.bin"))), QByteArrayLiteral("keep me too"));
}

// The Open File dialog may fill the input box while a run yields: the file removed is the one transformed.
TEST_F(FormFilesTest, InputChosenDuringARunIsNotTheOneRemoved) {
    // ROF 1 removes the input silently after a success. The single-shot timer fires in the run's
    // first yield, while the caption reads Halt, and puts other.bin in the box; the run must still
    // remove plain.bin, the file it read, and leave other.bin as it was.
    setSetting("ROF", "1");
    const QString plain = path(QStringLiteral("in/plain.bin"));
    const QString other = path(QStringLiteral("in/other.bin"));
    writeFile(plain, pattern(1000));
    writeFile(other, QByteArrayLiteral("chosen meanwhile"));
    chooseInput(plain);
    pickFolder(path(QStringLiteral("out")));
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.cmdGenerate->text(), QStringLiteral("Halt"));
        chooseInput(other);
    });
    clickGenerate();

    EXPECT_EQ(readFile(path(QStringLiteral("out/enc-plain.bin"))).size(), 1000);
    EXPECT_FALSE(QFile::exists(plain));
    EXPECT_EQ(readFile(other), QByteArrayLiteral("chosen meanwhile"));
    expectIdle();
}

// Only a run that wrote its output counts: a file put at the output path meanwhile does not.
TEST_F(FormFilesTest, StoppedRunIsNoSuccessEvenWhenTheOutputPathFillsMeanwhile) {
    // During the run the single-shot timer writes a file at the output path and clicks Halt. Only
    // kF3 may appear, the input must stay despite ROF 1, and the pasted file must stay as written.
    setSetting("ROF", "1");
    const QString plain = path(QStringLiteral("in/plain.bin"));
    const QByteArray original = pattern(1000);
    writeFile(plain, original);
    chooseInput(plain);
    pickFolder(path(QStringLiteral("out")));
    const QString output = form.txtOutput->text();
    QTimer::singleShot(0, &form, [&] {
        writeFile(output, QByteArrayLiteral("pasted meanwhile"));
        clickGenerate();
    });
    clickGenerate();

    EXPECT_EQ(shownTexts(), QStringList{kF3});
    EXPECT_EQ(readFile(plain), original);
    EXPECT_EQ(readFile(output), QByteArrayLiteral("pasted meanwhile"));
    EXPECT_EQ(form.txtInput->text(), plain);
    expectIdle();
}

// Clicks "Halt" once the run has shown some progress, from inside one of its yields.
TEST_F(FormFilesTest, SecondClickStopsTheRunAndLeavesNoOutput) {
    // 64 MiB makes the run last long enough for the bar to grow past 1 pixel while staying under
    // its full 280-pixel width.
    setSetting("ROF", "1");
    const QString plain = path(QStringLiteral("in/big.bin"));
    const QByteArray original = pattern(64 << 20);
    writeFile(plain, original);
    chooseInput(plain);
    pickFolder(path(QStringLiteral("out")));
    const QString output = form.txtOutput->text();

    int widthAtStop = -1;
    QString captionAtStop;
    QTimer watcher;
    watcher.setInterval(0);
    // Waits until a run is going and the bar is visible and wider than 1 pixel, then records the
    // width, checks the clock and percent are live, and clicks Halt from within the run's yield;
    // the watcher stops so it clicks only once.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (form.cmdGenerate->text() != QStringLiteral("Halt") || form.ProsesBar->isHidden()) {
            return;
        }
        if (widthAtStop < 0 && form.ProsesBar->width() > 1) {
            widthAtStop = form.ProsesBar->width();
            captionAtStop = form.cmdGenerate->text();
            EXPECT_TRUE(form.Timer2->isEnabled());
            EXPECT_FALSE(form.lblPersen->isHidden());
            clickGenerate();
            watcher.stop();
        }
    });
    watcher.start();
    clickGenerate();

    EXPECT_EQ(captionAtStop, QStringLiteral("Halt"));
    EXPECT_GT(widthAtStop, 1);
    EXPECT_LT(widthAtStop, 280);
    // After the halt: only kF3 with the Information icon, no output and nothing else in out, the
    // input intact, paths kept, Generate enabled again, percent and clock reset, and no folder
    // opened.
    EXPECT_EQ(shownTexts(), QStringList{kF3});
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Information);
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(entries(path(QStringLiteral("out"))).empty());
    EXPECT_EQ(readFile(plain), original);
    EXPECT_EQ(form.txtInput->text(), plain);
    EXPECT_EQ(form.txtOutput->text(), output);
    EXPECT_TRUE(form.cmdGenerate->isEnabled());
    EXPECT_EQ(form.lblPersen->text(), QStringLiteral("0%"));
    EXPECT_EQ(form.lblWaktu->text(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(fakes.desktop.openedFolders.empty());
    expectIdle();
}

// The window may be unloaded while a run yields (its close button ends the program through the exit splash):
// the run stops without touching the window again and leaves no output.
TEST_F(FormFilesTest, WindowGoneDuringARunStopsIt) {
    const QString plain = path(QStringLiteral("in/big.bin"));
    const QByteArray original = pattern(16 << 20);
    writeFile(plain, original);
    // This form is created with new and never shown, so the watcher can delete it while its own
    // run is going.
    auto* gone = new FormFiles(fakes.services(), navigator);
    gone->txtInput->setText(plain);
    fakes.dialogs.folders.push_back(path(QStringLiteral("out")));
    gone->cmdOutput->click();
    // alive turns null when the form is deleted, so the watcher and the checks can tell it is gone
    // without touching freed memory.
    const QPointer<FormFiles> alive(gone);
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Deletes the form once the run has made visible progress, from inside one of the run's
        // yields.
        if (alive && alive->cmdGenerate->text() == QStringLiteral("Halt") && alive->ProsesBar->width() > 1) {
            watcher.stop();
            delete alive.data();
        }
    });
    watcher.start();
    // Returns only after the run has noticed the window is gone; it must show no box, leave out
    // empty and leave the input as it was.
    gone->cmdGenerate->click();

    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    EXPECT_TRUE(entries(path(QStringLiteral("out"))).empty());
    EXPECT_EQ(readFile(plain), original);
}

} // namespace
} // namespace kavrino::tools
