/*
 * Checks the toolkit's system-facing pieces against the real platform: a random source, a clock,
 * an INI-style settings store, Qt message and input boxes, and the screen's twip conversions. The
 * settings tests share a fixture whose temporary folder is new for each test, so every test starts
 * with no file. The dialog tests cannot click once a box is open, because msgBox and inputBox do
 * not return until the box closes. They therefore schedule their action first through onNextModal,
 * which fires once the box's own event loop runs.
 */
#include <kavrino/toolkit/screen.h>
#include <kavrino/toolkit/system.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace kavrino::toolkit {
namespace {

// ---- random numbers

TEST(SystemRandom, UniformInUnitIntervalAndUnpredictable) {
    SystemRandom random;
    constexpr int kDraws = 200000;
    // Ten bins of equal width; with 200000 draws each bin expects 20000.
    int buckets[10] = {};
    double sum = 0;
    std::set<double> distinct;
    for (int i = 0; i < kDraws; ++i) {
        const double v = random.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        EXPECT_EQ(std::ldexp(v, 53), std::floor(std::ldexp(v, 53))); // a multiple of 2^-53
        // Since v is below 1, the bin index is 0 to 9; for example 0.37 times 10 truncates to 3.
        ++buckets[static_cast<int>(v * 10)];
        sum += v;
        distinct.insert(v);
    }
    for (const int b : buckets) {
        EXPECT_NEAR(b, kDraws / 10, 800); // more than 6 standard deviations
    }
    // The mean of uniform draws has a standard deviation of about 0.2887 over the square root of
    // 200000, near 0.00065, so 0.005 allows more than seven of them.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
    // Among 2^53 possible values, 200000 draws repeat with a chance near 2e-6, so a slack of four
    // repeats only catches a source that returns few distinct values.
    EXPECT_GT(distinct.size(), static_cast<std::size_t>(kDraws - 5));
    // Two sources do not repeat each other, as an unseeded generator would.
    SystemRandom other, again;
    EXPECT_NE(other.next(), again.next());
}

TEST(SystemClock, IsNow) {
    SystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.now();
    // The clock must read no earlier than the system time taken just before it, and within one
    // second of it.
    EXPECT_LE(before.msecsTo(now), 1000);
    EXPECT_GE(before.msecsTo(now), 0);
}

// ---- settings

class Settings : public ::testing::Test {
protected:
    // The store's file sits two folders deep inside the temporary folder, so those folders exist
    // only if the store or writeRaw makes them.
    QString path() const { return dir.filePath("cfg/Kavrino/Kavrino.conf"); }
    void writeRaw(const QByteArray& bytes) const {
        // QFile does not create missing folders, so they are made before the file is opened.
        QDir().mkpath(dir.filePath("cfg/Kavrino"));
        QFile f(path());
        // A failed ASSERT here ends only this helper, not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(Settings, MissingFileReadsDefaults) {
    IniSettings store(path());
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(path())); // reading creates nothing
}

// Each value is stored under its own key, K0, K1 and so on, in section CM, then read back by a
// separate store built on the same path.
TEST_F(Settings, TextsRoundTripExactly) {
    // These values hold what INI syntax gives meaning to: commas, quotes, semicolons, equals
    // signs, backslashes, comment and section markers, the Qt variant prefix, blanks at the ends,
    // non-ASCII letters and a CRLF.
    const QString values[] = {
        "3",
        "",
        " lead and trail ",
        "a,b",
        "a, b",
        "x=y",
        "semi;colon",
        "\"quoted\"",
        "back\\slash",
        "@Variant(x)",
        "#hash",
        "[Skin]",
        QString::fromUtf8("\u20ACuro \u00E9\u00E8"),
        "line1\r\nline2",
        "0",
    };
    IniSettings writer(path());
    int n = 0;
    for (const QString& v : values) {
        writer.write("CM", QStringLiteral("K%1").arg(n++), v);
        EXPECT_TRUE(writer.lastWriteOk());
    }
    IniSettings reader(path());
    n = 0;
    for (const QString& v : values) {
        EXPECT_EQ(reader.read("CM", QStringLiteral("K%1").arg(n++), "default"), v);
    }
    // A missing key, and a key that exists only in another section, both fall back to the default.
    EXPECT_EQ(reader.read("CM", "missing", "d"), QStringLiteral("d"));
    EXPECT_EQ(reader.read("CF", "K0", "d"), QStringLiteral("d"));
}

TEST_F(Settings, SectionsKeepTheirKeysApartAndWritesReplace) {
    IniSettings store(path());
    store.write("Skin", "PG", "1");
    store.write("Skin", "CM", "1");
    store.write("CF", "ROF", "2");
    store.write("Skin", "PG", "2");
    // The later write of the same section and key wins, so PG reads 2, while the CF section has no
    // PG at all.
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("2"));
    EXPECT_EQ(store.read("CF", "ROF", "x"), QStringLiteral("2"));
    EXPECT_EQ(store.read("CF", "PG", "x"), QStringLiteral("x"));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("[Skin]"));
    EXPECT_TRUE(text.contains("[CF]"));
}

TEST_F(Settings, FileAndFolderAreTheUsersAlone) {
    IniSettings store(path());
    store.write("Skin", "PG", "1");
    // The mask 0x7077 keeps the owner, group and other bits of Qt's permission flags and drops the
    // user bits, so the file must be read and write for its owner and nothing for anyone else.
    EXPECT_EQ(QFile::permissions(path()) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    const QString folder = dir.filePath("cfg/Kavrino");
    // The folder also needs the owner's execute bit, so that the owner can enter it.
    EXPECT_EQ(QFile::permissions(folder) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An older, looser file is tightened on the next write and stays so.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    store.write("Skin", "PG", "2");
    store.write("Skin", "PG", "3");
    EXPECT_EQ(QFile::permissions(path()) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

// The damaged texts include an unclosed section header, NUL bytes, keys before any section, an
// open quote, a bad escape and invalid UTF-8. Each must read as absent, and a later write must
// still succeed and read back.
TEST_F(Settings, DamagedFileReadsDefaultsAndIsKeptAsideOnWrite) {
    // The second entry passes its length of 10 because it holds NUL bytes, where the one-argument
    // constructor would stop.
    const QByteArray damaged[] = {
        QByteArray("[Skin\nPG=1\n"),          QByteArray("\x00\x01\xff\xfe[\x00]=\n", 10),
        QByteArray("[Skin]\nPG\n=\n\n[[[\n"), QByteArray("PG=1\n[Skin]\nPG=\"open\n"),
        QByteArray("[Skin]\nPG=\"1\\x\"\n"),  QByteArray("[Skin]\nPG=\xff\xfe\n"),
    };
    for (const QByteArray& bytes : damaged) {
        // writeRaw truncates and rewrites the file, so each case starts from its own bytes alone.
        writeRaw(bytes);
        IniSettings store(path());
        EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0")) << bytes.toStdString();
        store.write("CM", "PK", "key");
        EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("key"));
    }
    // The aside copy is checked once, for the first damaged text, which must survive byte for byte
    // under the path with .damaged appended.
    writeRaw("[Skin\nPG=1\n");
    IniSettings store(path());
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    store.write("CM", "PK", "key");
    QFile aside(path() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("[Skin\nPG=1\n"));
}

TEST_F(Settings, HandEditedFilesRead) {
    // The text mixes CRLF and LF endings, comment lines opened by ; and #, blanks around key and
    // value, an unquoted comma and a quoted value with an escaped quote. The reads expect the
    // blanks trimmed, the comma kept as text and the escape resolved.
    writeRaw("; comment\r\n[Skin]\r\n  PG = 2  \r\n# more\r\n[CM]\nPK=a, b\nPK2=\"x\\\"y\"\n");
    IniSettings store(path());
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("2"));
    EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("a, b"));
    EXPECT_EQ(store.read("CM", "PK2", "0"), QStringLiteral("x\"y"));
    store.write("Skin", "PG", "3"); // other keys survive a write
    EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("a, b"));
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("3"));
}

TEST_F(Settings, UnreadablePathReadsDefaultsAndWriteFailsQuietly) {
    QDir().mkpath(path()); // a folder where the file should be
    IniSettings store(path());
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    store.write("Skin", "PG", "1");
    // The failed write leaves no value behind: the read after it still gives the default.
    EXPECT_FALSE(store.lastWriteOk());
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
}

TEST(SettingsPath, UnderTheUsersConfigFolder) {
    QTemporaryDir dir;
    // The old value is saved so that the variable can be put back for the tests that follow.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(defaultSettingsPath(), dir.path() + "/Kavrino/Kavrino.conf");
    qputenv("XDG_CONFIG_HOME", old);
}

// ---- message and input boxes

// Runs the action on the next modal box that opens.
void onNextModal(std::function<void(QWidget*)> action) {
    // A zero-delay timer runs only when an event loop turns, which here is the modal box's loop
    // once the blocking call has opened it; the action must therefore be scheduled before that
    // call.
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

void clickButton(QWidget* box, QMessageBox::StandardButton which) {
    // qobject_cast gives null for any widget that is not a QMessageBox, and the assertion turns
    // that into a failure.
    auto* message = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(message, nullptr);
    QTest::mouseClick(message->button(which), Qt::LeftButton);
}

TEST(QtDialogs, MessageBoxShowsTextTitleIconAndReturnsTheButton) {
    QtDialogs dialogs;
    QString title, text;
    QMessageBox::Icon icon{};
    onNextModal([&](QWidget* box) {
        auto* m = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(m, nullptr);
        title = m->windowTitle();
        text = m->text();
        icon = m->icon();
        // Yes/No shows exactly two buttons.
        EXPECT_EQ(m->buttons().size(), 2);
        clickButton(box, QMessageBox::No);
    });
    // A click on No must come back as Answer::No, with the title, text and icon passed through as
    // given.
    EXPECT_EQ(dialogs.msgBox("Sure?", Buttons::YesNo, Icon::Question, "Confirmation"), Answer::No);
    EXPECT_EQ(title, QStringLiteral("Confirmation"));
    EXPECT_EQ(text, QStringLiteral("Sure?"));
    EXPECT_EQ(icon, QMessageBox::Question);

    onNextModal([](QWidget* box) { clickButton(box, QMessageBox::Yes); });
    EXPECT_EQ(dialogs.msgBox("Sure?", Buttons::YesNo, Icon::Question), Answer::Yes);

    onNextModal([&](QWidget* box) {
        auto* m = qobject_cast<QMessageBox*>(box);
        title = m->windowTitle();
        icon = m->icon();
        EXPECT_EQ(m->buttons().size(), 1);
        clickButton(box, QMessageBox::Ok);
    });
    EXPECT_EQ(dialogs.msgBox("<b>x</b>", Buttons::Ok, Icon::Critical), Answer::Ok);
    // With no title given, the box is titled Kavrino.
    EXPECT_EQ(title, QStringLiteral("Kavrino"));
    EXPECT_EQ(icon, QMessageBox::Critical);

    // Escape on a Yes/No box counts as No.
    onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.msgBox("Sure?", Buttons::YesNo, Icon::Information), Answer::No);
}

TEST(QtDialogs, AMessageBoxLeavesItsOwnerWindowInSight) {
    QWidget owner;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On a 1920 by 1080 area at the origin, the owner is 960 by 360 and is moved by half the
    // centre, (480, 270), so it sits in the middle and the box must find room elsewhere.
    owner.setGeometry(QRect(0, 0, area.width() / 2, area.height() / 3).translated(area.center() / 2));
    owner.show();
    QApplication::setActiveWindow(&owner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QRect boxAt;
    onNextModal([&](QWidget* box) {
        boxAt = box->frameGeometry();
        clickButton(box, QMessageBox::Ok);
    });
    QtDialogs().msgBox("Only 4 passwords.", Buttons::Ok, Icon::Information, "Error");
    ASSERT_TRUE(boxAt.isValid());
    EXPECT_FALSE(boxAt.intersects(owner.frameGeometry())) << "the box hides what it speaks of";
    // The box must also lie wholly within the available area.
    EXPECT_TRUE(area.contains(boxAt));
}

TEST(QtDialogs, InputBoxAnswersTheTextOrEmptyOnCancel) {
    QtDialogs dialogs;
    QString label, title;
    onNextModal([&](QWidget* box) {
        auto* input = qobject_cast<QInputDialog*>(box);
        ASSERT_NE(input, nullptr);
        label = input->labelText();
        title = input->windowTitle();
        // The third argument is the text the box starts with; selectAll makes the typed text
        // replace it, and Return accepts.
        EXPECT_EQ(input->textValue(), QStringLiteral("copy.txt"));
        auto* edit = input->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, "new.txt");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.inputBox("Type new filename ", "Paste File", "copy.txt"), QStringLiteral("new.txt"));
    EXPECT_EQ(label, QStringLiteral("Type new filename "));
    EXPECT_EQ(title, QStringLiteral("Paste File"));

    onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Escape cancels, and a cancel returns a null QString rather than the default.
    EXPECT_EQ(dialogs.inputBox("Prompt", "Title", "default"), QString());
}

// ---- screen

TEST(Screen, TwipsPerPixelFollowTheLogicalResolution) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(twipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(twipsPerPixelY(), 1440.0 / screen->logicalDotsPerInchY());
    EXPECT_EQ(screenPixels(), screen->geometry().size());
    EXPECT_DOUBLE_EQ(screenWidthTwips(), screen->geometry().width() * twipsPerPixelX());
    // A twip is 1/1440 inch, so at a logical 96 dots per inch one pixel is 15 twips, and 1500
    // twips convert back to 100 pixels.
    EXPECT_EQ(twipsToPixelsX(twipsPerPixelX() * 100), 100);
    EXPECT_EQ(twipsToPixelsY(0), 0);
}

} // namespace
} // namespace kavrino::toolkit
