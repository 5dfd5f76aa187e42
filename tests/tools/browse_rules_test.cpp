/*
 * Checks the naming rules behind Save As without any dialog. numberedName pads numbers to at least
 * two digits after the pass or crpmsg base. proposeSaveName tries numbers from 1 upward against a
 * given existence test and returns the first free path, or only the folder when 1 to 250 are all
 * taken. nameTaken counts any entry at a path, and nearestExistingFolder climbs to the closest
 * folder that still exists.
 */
#include <kavrino/tools/BrowseRules.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrino::tools {
namespace {

TEST(NumberedName, AtLeastTwoDigits) {
    EXPECT_EQ(numberedName(SaveMode::PasswordGenerator, 1), QStringLiteral("pass01.txt"));
    EXPECT_EQ(numberedName(SaveMode::PasswordGenerator, 99), QStringLiteral("pass99.txt"));
    EXPECT_EQ(numberedName(SaveMode::PasswordGenerator, 100), QStringLiteral("pass100.txt"));
    EXPECT_EQ(numberedName(SaveMode::CryptoMessage, 250), QStringLiteral("crpmsg250.txt"));
    EXPECT_EQ(numberedName(SaveMode::CryptoMessage, 7), QStringLiteral("crpmsg07.txt"));
}

struct ProposalCase {
    const char* folder;
    SaveMode mode;
    QStringList taken; // names in the folder
    const char* expected;
};

// Builds the names from..to with the same two-digit padding; numbers(1, 3) gives pass01.txt,
// pass02.txt and pass03.txt.
QStringList numbers(int from, int to, const QString& base = QStringLiteral("pass")) {
    QStringList out;
    for (int n = from; n <= to; ++n) {
        out << base + QStringLiteral("%1.txt").arg(n, 2, 10, QLatin1Char('0'));
    }
    return out;
}

TEST(ProposeSaveName, FirstFreeNumber) {
    // With 1 to 250 taken, only the folder comes back. The crpmsg cases show that only names of
    // the asked mode count, and "/" and "/d/" show that one slash joins folder and name.
    const ProposalCase cases[] = {
        {"/d", SaveMode::PasswordGenerator, {}, "/d/pass01.txt"},
        {"/d", SaveMode::PasswordGenerator, {"pass01.txt", "pass02.txt"}, "/d/pass03.txt"},
        {"/d", SaveMode::PasswordGenerator, {"pass02.txt"}, "/d/pass01.txt"},
        {"/d", SaveMode::PasswordGenerator, {"pass01.txt", "pass03.txt"}, "/d/pass02.txt"},
        {"/d", SaveMode::CryptoMessage, {"pass01.txt"}, "/d/crpmsg01.txt"},
        {"/d", SaveMode::PasswordGenerator, numbers(1, 99), "/d/pass100.txt"},
        {"/d", SaveMode::PasswordGenerator, numbers(1, 249), "/d/pass250.txt"},
        {"/d", SaveMode::PasswordGenerator, numbers(1, 250), "/d"},
        {"/d", SaveMode::CryptoMessage, numbers(1, 250), "/d/crpmsg01.txt"},
        {"/", SaveMode::CryptoMessage, {}, "/crpmsg01.txt"},
        {"/d/", SaveMode::PasswordGenerator, {"pass01.txt"}, "/d/pass02.txt"},
    };
    for (const ProposalCase& c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        QSet<QString> taken;
        for (const QString& name : c.taken) {
            // Joined with exactly one slash, the same way the expected paths are written.
            taken.insert((folder.endsWith('/') ? folder : folder + '/') + name);
        }
        const QString proposed =
            proposeSaveName(folder, c.mode, [&](const QString& path) { return taken.contains(path); });
        EXPECT_EQ(proposed, QString::fromUtf8(c.expected)) << c.folder << " with " << c.taken.size() << " taken";
    }
}

TEST(NameTaken, AnythingAtThePath) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("pass01.txt"); // a folder by that name
    // Makes a symbolic link to a path that does not exist, so only the link itself is there.
    QFile::link(dir.filePath("nowhere"), dir.filePath("pass02.txt"));
    EXPECT_TRUE(nameTaken(dir.filePath("pass01.txt")));
    EXPECT_TRUE(nameTaken(dir.filePath("pass02.txt"))); // a broken link
    EXPECT_FALSE(nameTaken(dir.filePath("pass03.txt")));
    // "?" is a plain character here, not a pattern that would match pass01 or pass02.
    EXPECT_FALSE(nameTaken(dir.filePath("pass0?.txt")));
    EXPECT_EQ(proposeSaveName(dir.path(), SaveMode::PasswordGenerator, nameTaken), dir.filePath("pass03.txt"));
}

TEST(NearestExistingFolder, WalksUpToWhatIsLeft) {
    QTemporaryDir dir;
    // The temporary path may run through links, so results are compared with its canonical form.
    const QString base = QDir(dir.path()).canonicalPath();
    QDir(base).mkpath("a/b");
    EXPECT_EQ(nearestExistingFolder(base + "/a/b"), base + "/a/b");
    EXPECT_EQ(nearestExistingFolder(base + "/a/gone/deeper"), base + "/a");
    EXPECT_EQ(nearestExistingFolder(base + "/a/b/"), base + "/a/b");
    // With no part of the path present, the walk ends at the root.
    EXPECT_EQ(nearestExistingFolder("/no-such-top-folder/x"), QStringLiteral("/"));
    EXPECT_EQ(nearestExistingFolder("/"), QStringLiteral("/"));
}

} // namespace
} // namespace kavrino::tools
