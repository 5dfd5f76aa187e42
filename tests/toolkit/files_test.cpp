/*
 * Exercises the file helpers on real files in a temporary folder: existence, deletion, copy,
 * rename, writing text lines, path byte round trips, display names and the same-file test. The
 * Files fixture gives each test a fresh folder, with at, make and contents as shortcuts; make
 * asserts that the file could be created. Some tests change process-wide state such as the umask,
 * folder permissions or mounts and restore it afterwards. Tests needing mount rights skip with the
 * reason ScopedMount gives. Expected failures are also checked for what they leave behind:
 * untouched targets and no stray files.
 */
#include <kavrino/toolkit/files.h>

#include "../support/scoped_mount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace kavrino::toolkit {
namespace {

class Files : public ::testing::Test {
protected:
    // Path of name inside the test's folder; star and question marks in name are kept as literal
    // characters.
    QString at(const QString& name) const { return dir.filePath(name); }
    void make(const QString& name, const QByteArray& content = "x") const {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Empty when the file cannot be opened, so a missing file and an empty one compare alike.
    QByteArray contents(const QString& name) const {
        QFile f(at(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// fileExists matches the name literally, with no wildcard expansion, and is false for a folder or
// an empty path.
TEST_F(Files, ExistenceIsLiteralAndForFilesOnly) {
    make("a1.txt");
    QDir(dir.path()).mkdir("sub");
    EXPECT_TRUE(fileExists(at("a1.txt")));
    EXPECT_FALSE(fileExists(at("a?.txt")));
    EXPECT_FALSE(fileExists(at("*.txt")));
    EXPECT_FALSE(fileExists(at("sub")));
    EXPECT_FALSE(fileExists(QString()));
    make("*.txt");
    EXPECT_TRUE(fileExists(at("*.txt")));
}

TEST_F(Files, DeleteRemovesOnlyTheNamedFile) {
    make("a.txt");
    make("b.txt");
    make("*.txt");
    // Only the file literally named *.txt goes; wildcard names never match other files, and a
    // folder is refused and kept.
    EXPECT_TRUE(deleteFile(at("*.txt")));
    EXPECT_TRUE(fileExists(at("a.txt")));
    EXPECT_TRUE(fileExists(at("b.txt")));
    EXPECT_FALSE(deleteFile(at("?.txt")));
    EXPECT_FALSE(deleteFile(at("missing.txt")));
    QDir(dir.path()).mkdir("sub");
    EXPECT_FALSE(deleteFile(at("sub")));
    EXPECT_TRUE(QDir(at("sub")).exists());
}

TEST_F(Files, CopyReplacesTheTargetButNeverItself) {
    make("src.txt", "new");
    make("dst.txt", "old");
    // An existing target is replaced; copying onto the source itself, even spelled with ./, fails
    // and leaves it intact.
    EXPECT_TRUE(copyFile(at("src.txt"), at("dst.txt")));
    EXPECT_EQ(contents("dst.txt"), "new");
    EXPECT_TRUE(copyFile(at("src.txt"), at("fresh.txt")));
    EXPECT_EQ(contents("fresh.txt"), "new");
    EXPECT_FALSE(copyFile(at("src.txt"), at("src.txt")));
    EXPECT_FALSE(copyFile(at("src.txt"), at("./src.txt")));
    EXPECT_EQ(contents("src.txt"), "new");
    EXPECT_FALSE(copyFile(at("missing"), at("x.txt")));
    EXPECT_FALSE(copyFile(at("src.txt"), at("nofolder/x.txt")));
    // src, dst and fresh remain: failed copies leave no partial or temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(Files, RenameNeverReplaces) {
    make("a.txt", "a");
    make("b.txt", "b");
    // Renaming onto an existing name fails and keeps the target's content; an empty target or a
    // missing source fails too.
    EXPECT_FALSE(renameFile(at("a.txt"), at("b.txt")));
    EXPECT_EQ(contents("b.txt"), "b");
    EXPECT_TRUE(renameFile(at("a.txt"), at("c.txt")));
    EXPECT_FALSE(fileExists(at("a.txt")));
    EXPECT_EQ(contents("c.txt"), "a");
    EXPECT_FALSE(renameFile(at("c.txt"), QString()));
    EXPECT_FALSE(renameFile(at("missing"), at("d.txt")));
}

TEST_F(Files, TextLinesAreAnsiWithCrLf) {
    // Each line, the last and empty ones included, ends in CR LF, and a character the output
    // encoding cannot hold is written as ?.
    ASSERT_TRUE(writeTextLines(at("out.txt"), {QStringLiteral("abc"), QString(), QString::fromUtf8("\u20ACé\u0416")}));
    EXPECT_EQ(contents("out.txt"), QByteArray("abc\r\n\r\n\x80\xE9?\r\n"));
    ASSERT_TRUE(writeTextLines(at("out.txt"), {}));
    EXPECT_EQ(contents("out.txt"), QByteArray());
    // Line breaks inside a line are written unchanged; only the terminating CR LF is added.
    ASSERT_TRUE(writeTextLines(at("out.txt"), {QStringLiteral("a\r\nb")}));
    EXPECT_EQ(contents("out.txt"), QByteArray("a\r\nb\r\n"));
}

TEST_F(Files, FailedWriteLeavesNothingBehind) {
    QDir(dir.path()).mkdir("sub");
    QString error;
    EXPECT_FALSE(writeTextLines(at("sub"), {QStringLiteral("x")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writeTextLines(at("nofolder/out.txt"), {QStringLiteral("x")}));
    // Only the folder made here remains, still empty, so failed writes leave no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sub"});
    EXPECT_TRUE(QDir(at("sub")).isEmpty());
}

// Also for root, which permission bits do not hold back: a read-only mount does.
TEST_F(Files, ReadOnlyFolderRefusesTheWrite) {
    QDir(dir.path()).mkdir("ro");
    std::unique_ptr<testsupport::ScopedMount> mount;
    // Root ignores permission bits, so it needs a read-only mount to be refused; other users get a
    // folder without write permission.
    if (::geteuid() == 0) {
        std::string why;
        mount = testsupport::ScopedMount::readOnly(at("ro").toStdString(), why);
        if (!mount) {
            GTEST_SKIP() << why;
        }
    } else {
        QFile::setPermissions(at("ro"), QFile::ReadOwner | QFile::ExeOwner);
    }
    QString error;
    EXPECT_FALSE(writeTextLines(at("ro/out.txt"), {QStringLiteral("x")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(at("ro/out.txt")));
    // The mount goes first so the permissions are restored on the real folder, letting the
    // temporary folder be removed.
    mount.reset();
    QFile::setPermissions(at("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Files, NewTextFilesAreTheUsersAloneAndReplacedOnesKeepTheirMode) {
    // Under umask 022 an ordinary new file would be 0644; the helper creates it as 0600.
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(writeTextLines(at("new.txt"), {QStringLiteral("secret")}));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(at("new.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // Each pass sets a mode and rewrites the file, which must keep that mode, including 0644,
    // wider than a new file gets.
    for (const mode_t mode : {0640u, 0644u, 0600u}) {
        ASSERT_EQ(::chmod(QFile::encodeName(at("new.txt")).constData(), mode), 0);
        ASSERT_TRUE(writeTextLines(at("new.txt"), {QStringLiteral("again")}));
        ASSERT_EQ(::stat(QFile::encodeName(at("new.txt")).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
    ::umask(oldMask);
}

TEST(PathBytes, EveryNameRoundTripsAndShowsOnOneRow) {
    const std::string cases[] = {
        "plain.txt",
        "caf\xC3\xA9 \xE2\x82\xAC.txt",
        "\xF0\x9F\x98\x80", // valid UTF-8
        "caf\xE9.txt",
        "\xFF\xFE",
        "\xC3",
        "\xE2\x82",
        "\xC0\xAF", // not: Latin-1, cut short, overlong
        "\xED\xB2\x80",
        "\xF4\x90\x80\x80", // an encoded surrogate, past U+10FFFF
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        // localPath after pathFromLocal must return the exact bytes, valid UTF-8 or not.
        EXPECT_EQ(localPath(pathFromLocal(bytes)), bytes);
    }
    EXPECT_EQ(pathFromLocal("caf\xC3\xA9"), QString::fromUtf8("caf\u00E9"));
    // Bytes that are not UTF-8 show as the replacement character, and each CR and LF as the return
    // symbol, so a CR LF pair becomes two symbols.
    EXPECT_EQ(displayName(pathFromLocal("caf\xE9.txt")), QString::fromUtf8("caf\uFFFD.txt"));
    EXPECT_EQ(displayName(QStringLiteral("a\nb\r\nc")), QString::fromUtf8("a\u23CEb\u23CE\u23CEc"));
}

// One file under two names is one file, whatever gives it the second name; two files with equal bytes are two.
TEST_F(Files, SameFileComparesFilesNotNames) {
    make("in.txt", "data");
    make("twin.txt", "data");
    make("In.TXT", "other"); // another file on a disk that tells case apart
    ASSERT_EQ(::link(QFile::encodeName(at("in.txt")).constData(), QFile::encodeName(at("hard.txt")).constData()), 0);
    ASSERT_EQ(::symlink("in.txt", QFile::encodeName(at("soft.txt")).constData()), 0);
    const std::pair<QString, bool> cases[] = {
        {at("in.txt"), true},    {at("./in.txt"), true}, {at("hard.txt"), true},     {at("soft.txt"), true},
        {at("twin.txt"), false}, {at("In.TXT"), false},  {at("missing.txt"), false}, {QString(), false},
    };
    for (const auto& [other, same] : cases) {
        SCOPED_TRACE(other.toStdString());
        // Hard and symbolic links reach the same file; equal content, another case on a
        // case-sensitive disk, a missing path or an empty one do not.
        EXPECT_EQ(sameFile(at("in.txt"), other), same);
    }
    EXPECT_TRUE(sameFile(at("new.txt"), at("sub/../new.txt"))); // not there yet: by the path
}

TEST_F(Files, SameFileThroughABindMountAndOnADiskThatIgnoresCase) {
    std::string why;
    QDir(dir.path()).mkpath("real");
    QDir(dir.path()).mkpath("again");
    QDir(dir.path()).mkpath("fat");
    make("real/REPORT.TXT", "data");
    // A bind mount shows the same file under a second folder; the test skips when the mount cannot
    // be made.
    const auto bound = testsupport::ScopedMount::bind(at("real").toStdString(), at("again").toStdString(), why);
    if (!bound) {
        GTEST_SKIP() << why;
    }
    EXPECT_TRUE(sameFile(at("real/REPORT.TXT"), at("again/REPORT.TXT")));
    const auto fat = testsupport::ScopedMount::fat(at("fat").toStdString(), why);
    if (!fat) {
        GTEST_SKIP() << why;
    }
    make("fat/REPORT.TXT", "data");
    make("fat/other.txt", "data");
    QDir(dir.path()).mkpath("fat/docs/inner");
    make("fat/docs/inner/A.TXT", "data");
    make("fat/docs/B.TXT", "data");
    // fusefat gives every spelling of a name an inode of its own, folders included.
    const std::pair<const char*, const char*> one[] = {
        {"fat/REPORT.TXT", "fat/report.txt"},
        {"fat/report.txt", "fat/Report.Txt"},
        {"fat/docs/inner/A.TXT", "fat/DOCS/inner/A.TXT"},
        {"fat/docs/inner/A.TXT", "fat/Docs/INNER/a.txt"},
        {"fat/DOCS/B.TXT", "fat/docs/../Docs/b.txt"},
    };
    for (const auto& [first, second] : one) {
        SCOPED_TRACE(std::string(first) + " / " + second);
        // Case variants and a .. step all resolve to one file on the case-blind disk.
        EXPECT_TRUE(sameFile(at(first), at(second)));
    }
    EXPECT_FALSE(sameFile(at("fat/REPORT.TXT"), at("fat/other.txt")));
    EXPECT_FALSE(sameFile(at("fat/docs/inner/A.TXT"), at("fat/DOCS/B.TXT")));
    // The same name on another disk is another file.
    EXPECT_FALSE(sameFile(at("fat/REPORT.TXT"), at("real/REPORT.TXT")));
}

// A copy onto a full disk: refused with the disk's reason, the old target byte for byte, nothing left over.
TEST_F(Files, CopyOntoAFullDiskKeepsTheTarget) {
    std::string why;
    QDir(dir.path()).mkpath("full");
    // Only root can mount, so without it the test skips; the tmpfs holds 256 << 10 = 262144 bytes
    // before fillUp takes what is free.
    const auto mount = testsupport::ScopedMount::root(why)
                           ? testsupport::ScopedMount::tmpfs(at("full").toStdString(), 256 << 10, why)
                           : nullptr;
    if (!mount) {
        GTEST_SKIP() << why;
    }
    make("source.bin", QByteArray(10 * 1024, 's'));
    make("full/target.bin", "old");
    testsupport::ScopedMount::fillUp(at("full").toStdString());
    for (const QString& target : {at("full/target.bin"), at("full/new.bin")}) {
        int error = 0;
        // Replacing an existing target and creating a new one both fail, reporting ENOSPC through
        // the error argument.
        EXPECT_FALSE(copyFile(at("source.bin"), target, &error));
        EXPECT_EQ(error, ENOSPC);
    }
    EXPECT_EQ(contents("full/target.bin"), "old");
    // .filler is what fillUp leaves; no partial target or temporary copy remains.
    EXPECT_EQ(QDir(at("full")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".filler", "target.bin"}));
    EXPECT_EQ(fileErrorText(ENOSPC), QStringLiteral("The disk is full: No space left on device."));
}

TEST_F(Files, ANewCopyHasTheSourcesBitsLessTheUmask) {
    const mode_t old = ::umask(027);
    make("source.txt", "s");
    // The source is 0666, so under umask 027 the copy gets 0666 & ~027 = 0640.
    ASSERT_EQ(::chmod(QFile::encodeName(at("source.txt")).constData(), 0666), 0);
    ASSERT_TRUE(copyFile(at("source.txt"), at("copy.txt")));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(at("copy.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ::umask(old);
}

} // namespace
} // namespace kavrino::toolkit
