/*
 * Tests the naming rule that picks the output path of an encrypted or decrypted file, and the
 * check for whether two paths name the same file. Encrypting puts "enc-" before the file name;
 * decrypting removes one leading lowercase "enc-" when there is one. isSameFile is tested against
 * a real temporary file, a symbolic link to it and a subfolder.
 */
#include <kavrino/tools/CryptFileNames.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrino::tools {
namespace {

struct NamingCase {
    const char* input;
    const char* folder;
    bool encrypt;
    const char* expected;
};

TEST(CryptFileNamesTest, OutputPathFollowsTheEncRule) {
    // The cases fix these rules: the folder joins the name with exactly one slash, and only the
    // name part of the input is kept. The prefix match is case-sensitive and removes one prefix
    // only, wildcards stay literal, and an empty input or one ending in a slash gives an empty
    // name.
    const NamingCase cases[] = {
        {"/data/report.doc", "/out", true, "/out/enc-report.doc"},
        {"/data/report.doc", "/", true, "/enc-report.doc"},
        {"/data/report.doc", "/out/", true, "/out/enc-report.doc"},
        {"/out/enc-report.doc", "/plain", false, "/plain/report.doc"},
        {"/out/ENC-report.doc", "/plain", false, "/plain/ENC-report.doc"},
        {"/out/report.doc", "/plain", false, "/plain/report.doc"},
        {"/x/enc-enc-a.txt", "/plain", false, "/plain/enc-a.txt"},
        {"/x/enc-a.txt", "/out", true, "/out/enc-enc-a.txt"},
        {"report.doc", "/out", true, "/out/enc-report.doc"},
        {"enc-report.doc", "/out", false, "/out/report.doc"},
        {"/x/dir/", "/out", true, "/out/enc-"},
        {"/x/a*?.txt", "/out", true, "/out/enc-a*?.txt"},
        {"", "/out", false, "/out/"},
    };
    for (const NamingCase& c : cases) {
        EXPECT_EQ(outputPathFor(QString::fromUtf8(c.input), QString::fromUtf8(c.folder), c.encrypt),
                  QString::fromUtf8(c.expected))
            << c.input << " into " << c.folder << (c.encrypt ? " encrypt" : " decrypt");
    }
}

TEST(CryptFileNamesTest, SameFileSeesThroughRelativeDotsAndLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("a.bin"));
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("link.bin"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    EXPECT_TRUE(isSameFile(file, file));
    EXPECT_TRUE(isSameFile(file, dir.path() + QStringLiteral("/sub/../a.bin")));
    EXPECT_TRUE(isSameFile(file, dir.path() + QStringLiteral("//./a.bin")));
    EXPECT_TRUE(isSameFile(file, dir.filePath(QStringLiteral("link.bin"))));
    // A path relative to the working folder must match its absolute form.
    EXPECT_TRUE(isSameFile(QDir(QDir::currentPath()).relativeFilePath(file), file));

    EXPECT_FALSE(isSameFile(file, dir.filePath(QStringLiteral("enc-a.bin"))));
    // Only a.bin exists, so the same name in other letter case does not name the same file.
    EXPECT_FALSE(isSameFile(file, dir.filePath(QStringLiteral("A.bin"))));
    EXPECT_FALSE(isSameFile(file, QString()));
    // An empty path matches nothing, not even another empty path.
    EXPECT_FALSE(isSameFile(QString(), QString()));
}

} // namespace
} // namespace kavrino::tools
