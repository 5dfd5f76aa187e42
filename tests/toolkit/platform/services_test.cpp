/*
 * Tests the platform services against real Qt and POSIX behaviour: the random source, the clock,
 * the INI settings store with its file modes, damage handling, links and locking, and the Qt
 * dialogs. The settings tests share a fixture that gives each test a temporary folder.
 * ScriptedDialogs records every message box the store raises, so tests can count reports and
 * compare their exact texts. The dialog tests cannot click before msgBox or inputBox blocks, so
 * they queue the click on a zero-delay timer that fires inside the box's own modal loop. The
 * two-process test runs the writer program named by KAVRINO_SETTINGS_WRITER.
 */
#include <kavrino/toolkit/platform/ini_settings.h>
#include <kavrino/toolkit/platform/qt_dialogs.h>
#include <kavrino/toolkit/platform/system_clock.h>
#include <kavrino/toolkit/platform/system_random.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrino::toolkit {
namespace {

using testing::ScriptedDialogs;

// ---- random numbers

TEST(SystemRandom, UniformInUnitIntervalAndUnpredictable) {
    SystemRandom random;
    // Each of the 10 buckets expects 20000 draws; the binomial standard deviation is sqrt(200000 *
    // 0.1 * 0.9), about 134.
    constexpr int kDraws = 200000;
    int buckets[10] = {};
    double sum = 0;
    std::set<double> distinct;
    for (int i = 0; i < kDraws; ++i) {
        const double v = random.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        // Scaling by 2^53 gives a whole number only when v has no bits below 2^-53. For example
        // 0.5 becomes 2^52, while a value with a bit at 2^-60 would keep a fraction.
        EXPECT_EQ(std::ldexp(v, 53), std::floor(std::ldexp(v, 53))); // a multiple of 2^-53
        // v lies in [0, 1), so v * 10 truncates to a bucket index from 0 to 9.
        ++buckets[static_cast<int>(v * 10)];
        sum += v;
        distinct.insert(v);
    }
    for (const int b : buckets) {
        EXPECT_NEAR(b, kDraws / 10.0, 800); // more than 6 standard deviations
    }
    // The mean of a uniform [0, 1) value is 0.5, and its standard error over 200000 draws is about
    // 0.00065, so 0.005 leaves a wide margin.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
    // Up to 4 repeats are allowed. With 53-bit values, the expected number of chance collisions
    // among 200000 draws is far below one.
    EXPECT_GT(distinct.size(), static_cast<std::size_t>(kDraws - 5));
    // Two sources do not repeat each other, as an unseeded generator would.
    SystemRandom other, again;
    // Only the first draw of each fresh instance is compared.
    EXPECT_NE(other.next(), again.next());
}

TEST(SystemClock, IsNow) {
    SystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.now();
    // The clock is read after `before`, so the gap must be between 0 and 1000 ms.
    EXPECT_LE(before.msecsTo(now), 1000);
    EXPECT_GE(before.msecsTo(now), 0);
}

// ---- settings

class Settings : public ::testing::Test {
protected:
    // The nested cfg/Kavrino folders do not exist at first, so writes must create them, and the
    // folder's mode can be checked.
    QString path() const { return dir.filePath("cfg/Kavrino/Kavrino.conf"); }
    // Writes bytes directly, bypassing IniSettings, to stand in for a hand edit or a damaged file.
    // The ASSERT only leaves this helper, not the calling test.
    void writeRaw(const QByteArray& bytes) const {
        QDir().mkpath(dir.filePath("cfg/Kavrino"));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // QTemporaryDir deletes the whole tree when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(Settings, MissingFileReadsDefaults) {
    IniSettings store(path());
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    // Only a read happened, so the file must still be absent.
    EXPECT_FALSE(QFile::exists(path())); // reading creates nothing
}

TEST_F(Settings, TextsRoundTripExactly) {
    // Each text collides with some part of INI syntax: separators, quotes, backslash escapes,
    // comment and section markers, a Qt variant prefix, control and line-break characters,
    // characters outside the BMP, a NUL, and lone surrogates.
    QStringList values = {
        "3",
        "",
        " lead and trail ",
        "a,b",
        "a, b",
        "x=y",
        "semi;colon",
        ";lead",
        "\"quoted\"",
        "\"",
        "back\\slash",
        "\\",
        "\\u0041",
        "@Variant(x)",
        "#hash",
        "[Skin]",
        "]",
        "tab\there\t",
        QString::fromUtf8("\u20ACuro \u00E9\u00E8 \U0001F600 \u00A0\u2028\uFEFF"),
        "line1\r\nline2",
        "0",
        QStringLiteral("NewKey") + QChar(0) + QStringLiteral("x"),
        QString(QChar(0x7F)) + QChar(0x85) + QChar(0x9F),
        QString(QChar(0xD800)) + "a" + QChar(0xDC00), // halves of surrogate pairs on their own
    };
    // Adds all 32 characters from 0x00 to 0x1F, each wrapped in angle brackets, bringing the list
    // from 24 to 56 texts.
    for (char16_t c = 0; c < 0x20; ++c) {
        values << QStringLiteral("<") + QChar(c) + QStringLiteral(">");
    }
    IniSettings writer(path());
    for (int n = 0; n < values.size(); ++n) {
        // Each text is stored once as a plain value under K<n>, with lastWriteOk checked after
        // every write.
        writer.write("CM", QStringLiteral("K%1").arg(n), values[n]);
        ASSERT_TRUE(writer.lastWriteOk());
        // The same texts as keys and section names.
        writer.write(values[n], values[n], QString::number(n));
        ASSERT_TRUE(writer.lastWriteOk());
    }
    // A second instance has to parse the file from disk, so the round trip cannot be served from
    // the writer's memory.
    IniSettings reader(path());
    for (int n = 0; n < values.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(reader.read("CM", QStringLiteral("K%1").arg(n), "default"), values[n]);
        EXPECT_EQ(reader.read(values[n], values[n], "default"), QString::number(n));
    }
    // Both a missing key in an existing section and a missing section give the default.
    EXPECT_EQ(reader.read("CM", "missing", "d"), QStringLiteral("d"));
    EXPECT_EQ(reader.read("CF", "K0", "d"), QStringLiteral("d"));
    // No ".damaged" copy means the file parsed cleanly, with all 112 entries in it.
    EXPECT_FALSE(QFile::exists(path() + ".damaged"));
}

// A group key with a NUL once made the whole file unreadable: every other setting fell back to its default.
TEST_F(Settings, AControlCharacterInOneValueLeavesTheOthersAlone) {
    ScriptedDialogs dialogs;
    IniSettings options(path(), &dialogs);
    options.write("Skin", "PG", "2");
    options.write("CF", "ROF", "1");
    options.write("CM", "PK", QStringLiteral("NewKey") + QChar(0) + QStringLiteral("x"));
    IniSettings later(path(), &dialogs);
    EXPECT_EQ(later.read("Skin", "PG", "0"), QStringLiteral("2"));
    EXPECT_EQ(later.read("CF", "ROF", "2"), QStringLiteral("1"));
    EXPECT_EQ(later.read("CM", "PK", "0"), QStringLiteral("NewKey") + QChar(0) + QStringLiteral("x"));
    // No recorded box means the NUL-bearing value did not make the store report the file as
    // damaged.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Settings, ParsedOnceAndReadAgainOnlyWhenChangedOnDisk) {
    IniSettings store(path());
    store.write("CM", "PK", "first");
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(store.read("CM", "PK", "0"), QStringLiteral("first"));
    }
    // loads() counts parses from disk. Two writes' worth of reads on the writer's own data have
    // caused none.
    EXPECT_EQ(store.loads(), 0); // its own write needs no reading back

    IniSettings other(path());
    EXPECT_EQ(other.read("CM", "PK", "0"), QStringLiteral("first"));
    other.write("CM", "PK", "second");
    // A write by another instance must be noticed. The second read reuses the parse, so the count
    // rises to exactly 1.
    EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("second"));
    EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("second"));
    EXPECT_EQ(store.loads(), 1);

    // Rewritten in place by another program, same length.
    writeRaw("[CM]\nPK=\"third!\"\n");
    // "third!" has as many characters as "second", and the store is still expected to pick up the
    // new text.
    EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("third!"));
    // Removed: the defaults.
    QFile::remove(path());
    // Once the file is removed, the cached value must not be served.
    EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("0"));
}
TEST_F(Settings, SectionsKeepTheirKeysApartAndWritesReplace) {
    IniSettings store(path());
    store.write("Skin", "PG", "1");
    store.write("Skin", "CM", "1");
    store.write("CF", "ROF", "2");
    // A second write to Skin/PG replaces the value rather than adding a duplicate.
    store.write("Skin", "PG", "2");
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("2"));
    EXPECT_EQ(store.read("CF", "ROF", "x"), QStringLiteral("2"));
    // PG exists only in Skin, so CF falls back to its default.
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
    // 0x7077 keeps the owner, group and other bits and drops Qt's current-user bits, so the
    // owner-only rw file must compare equal to ReadOwner | WriteOwner.
    EXPECT_EQ(QFile::permissions(path()) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    const QString folder = dir.filePath("cfg/Kavrino");
    EXPECT_EQ(QFile::permissions(folder) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An older, looser file is tightened on the next write and stays so.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    store.write("Skin", "PG", "2");
    store.write("Skin", "PG", "3");
    EXPECT_EQ(QFile::permissions(path()) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(Settings, DamagedFileReadsDefaultsIsKeptAsideAndToldOnce) {
    // Each entry must be rejected as a whole. The last one is a valid start followed by 1 << 20
    // semicolons, so its size passes 1048576 bytes and it hits the size limit.
    const QByteArray damaged[] = {
        QByteArray("[Skin\nPG=1\n"),
        QByteArray("\x00\x01\xff\xfe[\x00]=\n", 10),
        QByteArray("[Skin]\nPG\n=\n\n[[[\n"),
        QByteArray("PG=1\n[Skin]\nPG=\"open\n"),
        QByteArray("[Skin]\nPG=\"1\\x\"\n"),
        QByteArray("[Skin]\nPG=\xff\xfe\n"),
        QByteArray("[Skin]\nPG=\"\\u12\"\n"),
        QByteArray("[Skin]\n\"PG\" 1\n"),
        QByteArray("[Skin]\nPG=1\n") + QByteArray((1 << 20), ';'),
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        // Removes the previous case's copy, so this case's copy again gets the plain ".damaged"
        // name rather than a numbered one.
        QFile::remove(path() + ".damaged");
        writeRaw(bytes);
        ScriptedDialogs dialogs;
        // A fresh box recorder and store per case, so exactly one box per damaged file is
        // expected.
        IniSettings store(path(), &dialogs);
        EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
        // The second read must not report the damage again.
        EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
        store.write("CM", "PK", "key");
        // After damage, writing works and its value reads back.
        EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("key"));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        // For example, 12 bytes of header plus 1048576 semicolons exceed 1 << 20, so that case
        // gets the size reason.
        const QString reason = bytes.size() > (1 << 20) ? QStringLiteral("it is larger than 1 MiB")
                                                        : QStringLiteral("its contents are damaged");
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("The settings file \"%1\" could not be read (%2). It has been "
                                                        "kept as \"%1.damaged\", and the default settings are used.")
                                             .arg(path(), reason));
        EXPECT_EQ(dialogs.shown[0].icon, Icon::Critical);
        QFile aside(path() + ".damaged");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        // The set-aside copy must match the damaged bytes exactly.
        EXPECT_EQ(aside.readAll(), bytes);
    }
}

TEST_F(Settings, CheckTellsADamagedFileBeforeAnyRead) {
    writeRaw("[Skin\nPG=1\n");
    ScriptedDialogs dialogs;
    IniSettings store(path(), &dialogs);
    // check() raises the report and sets the file aside without any read being made first.
    store.check();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(QFile::exists(path() + ".damaged"));
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    store.check();
    // Neither the read in between nor a second check repeats the report.
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(Settings, HandEditedFilesRead) {
    // Contains ; and # comments, CRLF line ends, spaces around the key and value, an unquoted
    // value holding ", ", an escaped quote inside quotes, and quoted section and key names.
    writeRaw("; comment\r\n[Skin]\r\n  PG = 2  \r\n# more\r\n[CM]\nPK=a, b\nPK2=\"x\\\"y\"\n[\"CF\"]\n\"ROF\" = 1\n");
    IniSettings store(path());
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("2"));
    EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("a, b"));
    EXPECT_EQ(store.read("CM", "PK2", "0"), QStringLiteral("x\"y"));
    EXPECT_EQ(store.read("CF", "ROF", "0"), QStringLiteral("1"));
    // The write must carry the hand-edited keys of the other sections over.
    store.write("Skin", "PG", "3"); // other keys survive a write
    EXPECT_EQ(store.read("CM", "PK", "0"), QStringLiteral("a, b"));
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("3"));
}

TEST_F(Settings, AFolderAtTheFilesPlaceReadsDefaultsAndTheWriteFailureIsTold) {
    // mkpath makes a folder exactly where the settings file should be.
    QDir().mkpath(path());
    ScriptedDialogs dialogs;
    IniSettings store(path(), &dialogs);
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Nothing could be set aside, so the text has no "kept as" clause.
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("The settings file \"%1\" could not be read (it is not a regular file). The default "
                             "settings are used.")
                  .arg(path()));
    store.write("Skin", "PG", "1");
    EXPECT_FALSE(store.lastWriteOk());
    // A failed write leaves the read value at its default.
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral("The settings could not be saved to \"%1\": Is a directory.").arg(path()));
    EXPECT_EQ(dialogs.shown[1].icon, Icon::Critical);
    // The folder must not have been removed or replaced by the write.
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// The user's own read-only choice holds, also for root: nothing is loosened, the write fails and says so once,
// and again only after a write got through in between.
TEST_F(Settings, AReadOnlyFileOrFolderStaysSoAndTheFailureIsToldOnce) {
    const QString folder = dir.filePath("cfg/Kavrino");
    ScriptedDialogs dialogs;
    IniSettings store(path(), &dialogs);
    store.write("Skin", "PG", "1");
    ASSERT_TRUE(store.lastWriteOk());
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    const QByteArray before = [&] {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();

    // 0400 makes the file read-only for its owner; it is set directly, bypassing Qt's permission
    // mapping.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0400), 0);
    store.write("Skin", "PG", "2");
    store.write("CM", "PK", "key");
    // Two failed writes in a row must raise only one box.
    EXPECT_FALSE(store.lastWriteOk());
    const QString failed = QStringLiteral("The settings could not be saved to \"%1\": Permission denied.").arg(path());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, failed);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // The failed writes must not have loosened the mode.
    EXPECT_EQ(st.st_mode & 07777, 0400u);
    // Because the write failed, the read still gives 1 instead of 2.
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("1"));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0600), 0);
    store.write("Skin", "PG", "3");
    // A successful write resets the reporting, so the next failure is reported again.
    EXPECT_TRUE(store.lastWriteOk());
    EXPECT_EQ(dialogs.shown.size(), 1u);

    // The file itself is writable again at 0600, but with its folder at 0500 the writes below must
    // still fail.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    store.write("Skin", "PG", "4");
    store.write("Skin", "PG", "5");
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0500u);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, failed);
    // A fresh instance reads 3, the last write that got through.
    EXPECT_EQ(IniSettings(path()).read("Skin", "PG", "0"), QStringLiteral("3"));
    // Nothing left behind but the lock file of the writes that got through.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"Kavrino.conf", "Kavrino.conf.lock"}));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

TEST_F(Settings, ADamagedFileInAReadOnlyFolderStaysWhereItIs) {
    const QString folder = dir.filePath("cfg/Kavrino");
    writeRaw("[Skin\n");
    // The folder is read-only, so no copy can be set aside next to the damaged file.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    ScriptedDialogs dialogs;
    IniSettings store(path(), &dialogs);
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    store.write("Skin", "PG", "1");
    store.write("Skin", "PG", "2");
    EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    // The damage box has no "kept as" clause, since no copy could be made.
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("The settings file \"%1\" could not be read (its contents are "
                                                    "damaged). The default settings are used.")
                                         .arg(path()));
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral("The settings could not be saved to \"%1\": Permission denied.").arg(path()));
    // Only the damaged file remains, untouched, with no lock file or copy beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Kavrino.conf"});
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

TEST_F(Settings, TighteningOnlyTakesGroupAndOtherBitsAway) {
    const QString folder = dir.filePath("cfg/Kavrino");
    writeRaw("[Skin]\nPG=1\n");
    // Group write and other read are set on the file, and group read plus other execute on the
    // folder.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0664), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0751), 0);
    IniSettings store(path());
    store.write("Skin", "PG", "2");
    EXPECT_TRUE(store.lastWriteOk());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // 0664 becomes 0600 and 0751 becomes 0700: only the group and other bits are cleared.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(IniSettings(path()).read("Skin", "PG", "0"), QStringLiteral("2"));
    // The owner's own bits stay as they are.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0700), 0);
    store.write("Skin", "PG", "3");
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // The owner's execute bit on the file survives the write.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// Each damaged file gets a copy of its own, in the same instance and in a later one: a copy kept before is never
// written over, and each box names the copy that holds what it speaks of.
TEST_F(Settings, DamagedFilesInARowEachKeepACopyOfTheirOwn) {
    // The third case is two zero bytes.
    const QByteArray damaged[] = {"[Skin\nPG=1\n", "[CM]\nPK=\"open\n", QByteArray("\0\0", 2)};
    // A copy name that is already taken gets the next suffix: .damaged, then .damaged-2, then
    // .damaged-3.
    const QString kept[] = {path() + ".damaged", path() + ".damaged-2", path() + ".damaged-3"};
    ScriptedDialogs dialogs;
    IniSettings store(path(), &dialogs);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        writeRaw(damaged[n]);
        if (n == 2) {
            // A new start finds the earlier copies there.
            IniSettings later(path(), &dialogs);
            later.check();
        } else {
            EXPECT_EQ(store.read("Skin", "PG", "0"), QStringLiteral("0"));
        }
        ASSERT_EQ(dialogs.shown.size(), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(dialogs.shown[n].text, QStringLiteral("The settings file \"%1\" could not be read (its contents are "
                                                        "damaged). It has been kept as \"%2\", and the default "
                                                        "settings are used.")
                                             .arg(path(), kept[n]));
        // A good write after each report brings the file back to a valid state before the next
        // damage.
        store.write("Skin", "PG", "2");
        EXPECT_TRUE(store.lastWriteOk());
    }
    for (int n = 0; n < 3; ++n) {
        QFile copy(kept[n]);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << kept[n].toStdString();
        EXPECT_EQ(copy.readAll(), damaged[n]);
    }
    EXPECT_EQ(IniSettings(path()).read("Skin", "PG", "0"), QStringLiteral("2"));
}

QByteArray linkText(const QString& link) {
    // readlink does not add a terminator and returns the number of bytes it stored, or -1 on
    // failure, in which case an empty array is returned.
    QByteArray text(4096, '\0');
    const ssize_t n =
        ::readlink(QFile::encodeName(link).constData(), text.data(), static_cast<std::size_t>(text.size()));
    return n < 0 ? QByteArray() : text.left(n);
}

// A settings file kept elsewhere (a dotfiles folder) through a link: reads and writes reach the file the link
// names, which a dangling link gets made; the link stays a link, the other folder keeps its mode, and only the
// program's own folder is tightened. A damaged file there is kept aside beside it.
TEST_F(Settings, ALinkedFileIsWrittenThroughAndOnlyTheProgramsOwnFolderIsTightened) {
    struct Case {
        const char* name;
        QString link;      // where the settings link points, relative to the program's folder or absolute
        QByteArray before; // what the file named holds first; empty: it does not exist
        QString file;      // the file finally named, under dir
    };
    const QString own = dir.filePath("cfg/Kavrino");
    const QString dots = dir.filePath("dots");
    const Case cases[] = {
        {"relative", "../../dots/kavrino.conf", "[CF]\nROF=\"1\"\n", "dots/kavrino.conf"},
        {"absolute", dots + "/kavrino.conf", "[CF]\nROF=\"1\"\n", "dots/kavrino.conf"},
        {"a link to a link", "../../dots/second", "[CF]\nROF=\"1\"\n", "dots/kavrino.conf"},
        {"dangling", "../../dots/kavrino.conf", "", "dots/kavrino.conf"},
        {"dangling, to a link", "../../dots/second", "", "dots/kavrino.conf"},
        {"damaged", "../../dots/kavrino.conf", "[CF\n", "dots/kavrino.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // removeRecursively deletes the temporary folder itself, so every case starts from nothing
        // and recreates both folders.
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_TRUE(QDir().mkpath(dots));
        // Both folders start at 0755, so the test can see which one gets tightened.
        ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dots).constData(), 0755), 0);
        // "second" holds a relative target, so it resolves inside dots to kavrino.conf.
        ASSERT_EQ(::symlink("kavrino.conf", QFile::encodeName(dots + "/second").constData()), 0);
        // The link at the program's settings path holds the case's text, relative or absolute.
        ASSERT_EQ(::symlink(QFile::encodeName(c.link).constData(), QFile::encodeName(path()).constData()), 0);
        const QString file = dir.filePath(c.file);
        // An empty `before` leaves the target missing, making the link dangling until the write
        // creates it.
        if (!c.before.isEmpty()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }

        ScriptedDialogs dialogs;
        IniSettings store(path(), &dialogs);
        // Only the "damaged" case's contents start with "[CF\n".
        const bool damaged = c.before.startsWith("[CF\n");
        const bool readable = !c.before.isEmpty() && !damaged;
        EXPECT_EQ(store.read("CF", "ROF", "2"), readable ? QStringLiteral("1") : QStringLiteral("2"));
        store.write("CM", "PK", "through");
        EXPECT_TRUE(store.lastWriteOk());

        EXPECT_TRUE(QFileInfo(path()).isSymLink());
        // The link's own text must be exactly what was written, so the link was not replaced or
        // rewritten.
        EXPECT_EQ(QFile::decodeName(linkText(path())), c.link);
        EXPECT_EQ(IniSettings(file).read("CM", "PK", "0"), QStringLiteral("through"));
        EXPECT_EQ(IniSettings(file).read("CF", "ROF", "2"), readable ? QStringLiteral("1") : QStringLiteral("2"));
        struct stat st {};
        // lstat shows that the resolved target is a regular file, not a link, with owner-only
        // mode.
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u) << "it holds the group key";
        ASSERT_EQ(::stat(QFile::encodeName(dots).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0755u) << "not the program's folder";
        ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        // Nothing left beside the file but what belongs there.
        QStringList expected{"kavrino.conf", "second"};
        if (damaged) {
            expected.insert(1, "kavrino.conf.damaged");
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_TRUE(dialogs.shown[0].text.contains("kept as \"" + file + ".damaged\""))
                << dialogs.shown[0].text.toStdString();
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
        }
        EXPECT_EQ(QDir(dots).entryList(QDir::Files | QDir::System | QDir::Hidden), expected);
    }
}

// Two instances writing at the very same time, 300 keys each, one write per key: every key of both is in the
// file afterwards. Each write reads the file again under the lock and changes only its own key.
TEST_F(Settings, TwoProcessesWritingAtOnceKeepEachOthersKeys) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath("cfg/Kavrino")));
    // Each writer waits for this file to exist before writing, which lines up the two processes'
    // starts.
    const QString start = dir.filePath("start");
    QProcess first, second;
    const QString count = QStringLiteral("300");
    first.start(QStringLiteral(KAVRINO_SETTINGS_WRITER), {path(), "a", count, start});
    second.start(QStringLiteral(KAVRINO_SETTINGS_WRITER), {path(), "b", count, start});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(second.waitForStarted(10000));
    // The file is created only after both processes have started, so both are already waiting when
    // it appears.
    QFile go(start);
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    // This generous timeout covers 300 writes per process, each taking the lock and rereading the
    // file.
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    // Exit code 0 means every write reported success; on failure, the writer's standard error is
    // shown.
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    IniSettings store(path());
    QStringList missing;
    // Each key a<n> and b<n> must hold the value n; any other value counts as lost.
    for (const QString prefix : {"a", "b"}) {
        for (int n = 1; n <= 300; ++n) {
            if (store.read("Race", prefix + QString::number(n), "") != QString::number(n)) {
                missing << prefix + QString::number(n);
            }
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " lost, such as " << missing.value(0).toStdString();
    // No temporary files are left beside the settings file, only it and its lock file.
    EXPECT_EQ(QDir(dir.filePath("cfg/Kavrino")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Kavrino.conf", "Kavrino.conf.lock"}));
}

TEST(SettingsPath, UnderTheUsersConfigFolder) {
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // Points the user config folder at the temporary folder. The old value is put back afterwards.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(defaultSettingsPath(), dir.path() + "/Kavrino/Kavrino.conf");
    qputenv("XDG_CONFIG_HOME", old);
}

// ---- message and input boxes

// Runs the action on the next modal box that opens.
void onNextModal(std::function<void(QWidget*)> action) {
    // A zero-delay timer runs only once control returns to an event loop, and here that loop is
    // the modal loop of the box the test opens next. The ASSERT inside only leaves the lambda.
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

void clickButton(QWidget* box, QMessageBox::StandardButton which) {
    // The cast yields null when the modal widget is not a QMessageBox.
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
        // YesNo must produce exactly two buttons.
        EXPECT_EQ(m->buttons().size(), 2);
        clickButton(box, QMessageBox::No);
    });
    EXPECT_EQ(dialogs.msgBox("Sure?", Buttons::YesNo, Icon::Question, "Confirmation"), Answer::No);
    EXPECT_EQ(title, QStringLiteral("Confirmation"));
    EXPECT_EQ(text, QStringLiteral("Sure?"));
    EXPECT_EQ(icon, QMessageBox::Question);

    onNextModal([](QWidget* box) { clickButton(box, QMessageBox::Yes); });
    // Called with no title argument; the click gives Yes.
    EXPECT_EQ(dialogs.msgBox("Sure?", Buttons::YesNo, Icon::Question), Answer::Yes);

    onNextModal([&](QWidget* box) {
        auto* m = qobject_cast<QMessageBox*>(box);
        title = m->windowTitle();
        icon = m->icon();
        EXPECT_EQ(m->buttons().size(), 1);
        clickButton(box, QMessageBox::Ok);
    });
    EXPECT_EQ(dialogs.msgBox("<b>x</b>", Buttons::Ok, Icon::Critical), Answer::Ok);
    // With no title given, the box uses "Kavrino".
    EXPECT_EQ(title, QStringLiteral("Kavrino"));
    EXPECT_EQ(icon, QMessageBox::Critical);

    onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Escape on a YesNo box answers No.
    EXPECT_EQ(dialogs.msgBox("Sure?", Buttons::YesNo, Icon::Information), Answer::No);
}

TEST(QtDialogs, AMessageBoxLeavesItsOwnerWindowInSight) {
    QWidget owner;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The owner is half the width and a third of the height of the available area, offset by half
    // its centre. On an area of 1920x1080 at the origin, that makes it 960x360 at (480, 270).
    owner.setGeometry(QRect(0, 0, area.width() / 2, area.height() / 3).translated(area.center() / 2));
    owner.show();
    QApplication::setActiveWindow(&owner);
    // Waits until the owner is the active window, so the box opens over it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QRect boxAt;
    onNextModal([&](QWidget* box) {
        boxAt = box->frameGeometry();
        clickButton(box, QMessageBox::Ok);
    });
    QtDialogs().msgBox("Only 4 passwords.", Buttons::Ok, Icon::Information, "Error");
    ASSERT_TRUE(boxAt.isValid());
    // The box must neither overlap its owner nor leave the available area.
    EXPECT_FALSE(boxAt.intersects(owner.frameGeometry())) << "the box hides what it speaks of";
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
        // The default text shows up as the starting value.
        EXPECT_EQ(input->textValue(), QStringLiteral("copy.txt"));
        auto* edit = input->findChild<QLineEdit*>();
        // Selecting all first makes the typed text replace "copy.txt" instead of being added to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, "new.txt");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.inputBox("Type new filename ", "Paste File", "copy.txt"), QStringLiteral("new.txt"));
    EXPECT_EQ(label, QStringLiteral("Type new filename "));
    EXPECT_EQ(title, QStringLiteral("Paste File"));

    onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Cancelling answers an empty string, not the default text.
    EXPECT_EQ(dialogs.inputBox("Prompt", "Title", "default"), QString());
}

// ---- screen

// While the program ends, nobody may be there to click: every message goes to standard error, answered at once,
// and no box opens.
TEST(QtDialogs, OnceEndingMessagesGoToStandardErrorAndAreAnsweredAtOnce) {
    QtDialogs dialogs;
    // Switched on before any calls, so none of the calls below may open a box.
    dialogs.endWithoutBoxes();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray captured = QFile::encodeName(dir.filePath("stderr"));
    // Flushes first, so text buffered earlier goes to the real stderr and not into the file.
    std::fflush(stderr);
    // Keeps a duplicate of the real stderr, so it can be restored afterwards.
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(captured.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    bool boxOpened = false;
    QTimer watch;
    // If a box opened, this watcher closes it and records the fact, so the test fails instead of
    // hanging.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxOpened = true;
            box->close();
        }
    });
    // An interval of 0 makes the watcher run on every pass of the event loop.
    watch.start(0);
    const Answer ok = dialogs.msgBox("The settings could not be saved to \"/x/Kavrino.conf\": Read-only file system.",
                                     Buttons::Ok, Icon::Critical);
    const Answer yesNo = dialogs.msgBox("Remove?\r\nReally", Buttons::YesNo, Icon::Question, "Confirmation");
    const QString typed = dialogs.inputBox("Type new filename ", "Paste File", "copy.txt");
    const QString folder = dialogs.pickFolder(nullptr, "Select Folder");
    // Spins the event loop briefly so the watcher gets a chance to run.
    QTest::qWait(20);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    EXPECT_EQ(ok, Answer::Ok);
    // No is the answer that leaves things unchanged.
    EXPECT_EQ(yesNo, Answer::No) << "the answer that changes nothing";
    EXPECT_EQ(typed, QString());
    EXPECT_EQ(folder, QString());
    EXPECT_FALSE(boxOpened);
    QFile written(QFile::decodeName(captured));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Each message is printed with its title as a prefix, "Kavrino" when none is given, and "\r\n"
    // becomes "\n". The input and folder calls print nothing.
    EXPECT_EQ(written.readAll(),
              QByteArray("Kavrino: The settings could not be saved to \"/x/Kavrino.conf\": Read-only "
                         "file system.\nConfirmation: Remove?\nReally\n"));
}

} // namespace
} // namespace kavrino::toolkit
