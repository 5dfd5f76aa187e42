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
    QString at(const QString& name) const { return dir.filePath(name); }
    void make(const QString& name, const QByteArray& content = "x") const {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray contents(const QString& name) const {
        QFile f(at(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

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
    EXPECT_TRUE(copyFile(at("src.txt"), at("dst.txt")));
    EXPECT_EQ(contents("dst.txt"), "new");
    EXPECT_TRUE(copyFile(at("src.txt"), at("fresh.txt")));
    EXPECT_EQ(contents("fresh.txt"), "new");
    EXPECT_FALSE(copyFile(at("src.txt"), at("src.txt")));
    EXPECT_FALSE(copyFile(at("src.txt"), at("./src.txt")));
    EXPECT_EQ(contents("src.txt"), "new");
    EXPECT_FALSE(copyFile(at("missing"), at("x.txt")));
    EXPECT_FALSE(copyFile(at("src.txt"), at("nofolder/x.txt")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(Files, RenameNeverReplaces) {
    make("a.txt", "a");
    make("b.txt", "b");
    EXPECT_FALSE(renameFile(at("a.txt"), at("b.txt")));
    EXPECT_EQ(contents("b.txt"), "b");
    EXPECT_TRUE(renameFile(at("a.txt"), at("c.txt")));
    EXPECT_FALSE(fileExists(at("a.txt")));
    EXPECT_EQ(contents("c.txt"), "a");
    EXPECT_FALSE(renameFile(at("c.txt"), QString()));
    EXPECT_FALSE(renameFile(at("missing"), at("d.txt")));
}

TEST_F(Files, TextLinesAreAnsiWithCrLf) {
    ASSERT_TRUE(writeTextLines(at("out.txt"), {QStringLiteral("abc"), QString(), QString::fromUtf8("\u20ACé\u0416")}));
    EXPECT_EQ(contents("out.txt"), QByteArray("abc\r\n\r\n\x80\xE9?\r\n"));
    ASSERT_TRUE(writeTextLines(at("out.txt"), {}));
    EXPECT_EQ(contents("out.txt"), QByteArray());
    ASSERT_TRUE(writeTextLines(at("out.txt"), {QStringLiteral("a\r\nb")}));
    EXPECT_EQ(contents("out.txt"), QByteArray("a\r\nb\r\n"));
}

TEST_F(Files, FailedWriteLeavesNothingBehind) {
    QDir(dir.path()).mkdir("sub");
    QString error;
    EXPECT_FALSE(writeTextLines(at("sub"), {QStringLiteral("x")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writeTextLines(at("nofolder/out.txt"), {QStringLiteral("x")}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sub"});
    EXPECT_TRUE(QDir(at("sub")).isEmpty());
}

// Also for root, which permission bits do not hold back: a read-only mount does.
TEST_F(Files, ReadOnlyFolderRefusesTheWrite) {
    QDir(dir.path()).mkdir("ro");
    std::unique_ptr<testsupport::ScopedMount> mount;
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
    mount.reset();
    QFile::setPermissions(at("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Files, NewTextFilesAreTheUsersAloneAndReplacedOnesKeepTheirMode) {
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(writeTextLines(at("new.txt"), {QStringLiteral("secret")}));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(at("new.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    for (const mode_t mode : {0640u, 0644u, 0600u}) {
        ASSERT_EQ(::chmod(QFile::encodeName(at("new.txt")).constData(), mode), 0);
        ASSERT_TRUE(writeTextLines(at("new.txt"), {QStringLiteral("again")}));
        ASSERT_EQ(::stat(QFile::encodeName(at("new.txt")).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
    ::umask(oldMask);
}

} // namespace
} // namespace kavrino::toolkit
