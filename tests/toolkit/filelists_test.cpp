/*
 * Runs the drive, folder and file list widgets and the path helpers against real folders and
 * simulated mouse and key input, checking which rows appear, in what order, and when the change,
 * click and mouseUp signals fire. The Lists fixture builds a fresh tree in a temporary folder
 * before each test, with hidden entries, a nested folder and names holding spaces and a star.
 * Tests compare against its canonical path because the lists report resolved paths. Tests that
 * click or type first resize and show the widget, so that rows have a place on screen to receive
 * the input.
 */
#include <kavrino/toolkit/filelists.h>
#include <kavrino/toolkit/files.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace kavrino::toolkit {
namespace {

// With nothing chosen drive() is empty even though row 0 holds the root; setDrive emits change
// only when the selection moves, and refresh rebuilds the rows without losing or re-announcing it.
TEST(DriveList, RootFirstNothingSelectedUntilSet) {
    DriveList drives;
    ASSERT_GE(drives.count(), 1);
    EXPECT_EQ(drives.itemData(0).toString(), QStringLiteral("/"));
    EXPECT_EQ(drives.drive(), QString());
    QSignalSpy changes(&drives, &DriveList::change);
    drives.setDrive("/");
    EXPECT_EQ(drives.drive(), QStringLiteral("/"));
    EXPECT_EQ(changes.count(), 1);
    drives.setDrive("/"); // already selected
    EXPECT_EQ(changes.count(), 1);
    drives.refresh();
    EXPECT_EQ(drives.drive(), QStringLiteral("/"));
    EXPECT_EQ(changes.count(), 1);
}

TEST(DriveList, VolumesAndTheirCurrentFolders) {
    QTemporaryDir dir;
    // volumeOf answers with the mount root holding the folder, and falls back to the root for a
    // path that does not exist.
    EXPECT_EQ(DriveList::volumeOf(dir.path()), QStorageInfo(dir.path()).rootPath());
    EXPECT_EQ(DriveList::volumeOf("/no/such/folder"), QStringLiteral("/"));
    // currentFolderOf reads the process's working folder, so it is moved into the temporary folder
    // here and put back at the end.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString here = QDir::currentPath();
    EXPECT_EQ(DriveList::currentFolderOf("/"), here); // every folder lies on the root
    EXPECT_EQ(DriveList::currentFolderOf(here), here);
    // A path that does not contain the working folder is answered with itself; here the working
    // folder lies above it, not inside it.
    EXPECT_EQ(DriveList::currentFolderOf(here + "/elsewhere"), here + "/elsewhere");
    QDir::setCurrent(old);
}

class Lists : public ::testing::Test {
protected:
    // mkpath creates missing parents, so beta/inner works in any order; empty files suffice
    // because only names are listed.
    void SetUp() override {
        QDir root(dir.path());
        for (const char* folder : {"beta", "Alpha", "beta/inner", ".hidden", "gamma"}) {
            root.mkpath(folder);
        }
        for (const char* file : {"b.txt", "A.txt", "c d*.txt", ".secret", "beta/x.txt"}) {
            QFile f(root.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // canonicalPath resolves any symlink in the temporary folder's path, so it matches the
        // paths the lists report.
        base = QDir(dir.path()).canonicalPath();
    }
    static QStringList texts(const QListWidget& list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) {
            out << list.item(i)->text();
        }
        return out;
    }
    QTemporaryDir dir;
    QString base;
};

TEST_F(Lists, FolderListShowsAncestorsThenSubfolders) {
    DirList dirs;
    QSignalSpy changes(&dirs, &DirList::change);
    // setPath refuses a file and a missing folder, leaving the list and the signal count
    // untouched.
    EXPECT_FALSE(dirs.setPath(base + "/A.txt"));
    EXPECT_FALSE(dirs.setPath(base + "/missing"));
    EXPECT_EQ(changes.count(), 0);
    ASSERT_TRUE(dirs.setPath(base + "/"));
    EXPECT_EQ(dirs.path(), base);
    EXPECT_EQ(changes.count(), 1);
    const QStringList parts = base.split('/', Qt::SkipEmptyParts);
    // One row per ancestor from the root down to base: for base /tmp/x the parts are tmp and x, so
    // depth is 3, rows 0 to 2 are /, /tmp and /tmp/x, and the current row is 2.
    const int depth = static_cast<int>(parts.size()) + 1;
    // Three subfolders follow: .hidden is left out, and beta/inner is two levels down.
    ASSERT_EQ(dirs.count(), depth + 3);
    EXPECT_EQ(DirList::rowPath(dirs.item(0)), QStringLiteral("/"));
    EXPECT_EQ(DirList::rowPath(dirs.item(depth - 1)), base);
    EXPECT_EQ(dirs.currentRow(), depth - 1);
    QStringList subs;
    for (int i = depth; i < dirs.count(); ++i) {
        subs << dirs.item(i)->text().trimmed();
        // Subfolder rows are indented two spaces per ancestor row, 6 spaces for a depth of 3;
        // sorting ignores case, so Alpha precedes beta.
        EXPECT_TRUE(dirs.item(i)->text().startsWith(QString(depth * 2, ' ')));
    }
    EXPECT_EQ(subs, (QStringList{"Alpha", "beta", "gamma"}));
    dirs.setPath(base);
    EXPECT_EQ(changes.count(), 1); // the same folder: no change
}

TEST_F(Lists, DoubleClickOrEnterEntersAFolder) {
    DirList dirs;
    dirs.resize(300, 600);
    dirs.show();
    dirs.setPath(base);
    QSignalSpy changes(&dirs, &DirList::change);
    // MatchEndsWith is needed because the row text starts with the indent.
    const QList<QListWidgetItem*> beta = dirs.findItems("beta", Qt::MatchEndsWith);
    ASSERT_EQ(beta.size(), 1);
    dirs.scrollToItem(beta[0]);
    const QPoint at = dirs.visualItemRect(beta[0]).center();
    QTest::mouseClick(dirs.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(changes.count(), 0); // one click only selects
    QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dirs.path(), base + "/beta");
    EXPECT_EQ(changes.count(), 1);
    // Up to the parent with the keys.
    dirs.setCurrentRow(dirs.currentRow() - 1);
    // After entering beta, the row above the current one is base's ancestor row, so Return on it
    // goes back up.
    QTest::keyClick(&dirs, Qt::Key_Return);
    EXPECT_EQ(dirs.path(), base);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(Lists, TypingInTheFolderListMovesToTheFolderOfThatName) {
    QDir(base).mkpath("usb");
    QDir(base).mkpath("usr");
    DirList dirs;
    dirs.resize(300, 600);
    dirs.show();
    dirs.setPath(base);
    QSignalSpy changes(&dirs, &DirList::change);
    const auto current = [&] { return QFileInfo(DirList::rowPath(dirs.currentItem())).fileName(); };
    // keyClicks sends the letters within the keyboard input interval, so they form one search
    // string; a lone u would stop at usb.
    QTest::keyClicks(&dirs, "usr"); // one name, typed at once
    EXPECT_EQ(current(), "usr");
    dirs.setCurrentRow(0);
    QTest::keyClick(&dirs, Qt::Key_B);
    EXPECT_EQ(current(), "beta");
    QTest::qWait(QApplication::keyboardInputInterval() + 50); // a pause: the next letter starts afresh
    QTest::keyClick(&dirs, Qt::Key_U);
    // With the rows ordered Alpha, beta, gamma, usb, usr, a fresh u from beta moves on to usb, and
    // the next lone u from usb moves on to usr.
    EXPECT_EQ(current(), "usb");
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(&dirs, Qt::Key_U); // the same letter again: the next folder with it
    EXPECT_EQ(current(), "usr");
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(&dirs, Qt::Key_A); // case does not matter
    EXPECT_EQ(current(), "Alpha");
    EXPECT_EQ(changes.count(), 0); // moving is not entering
    EXPECT_EQ(dirs.path(), base);
}

// Only the folder's own visible files are listed, sorted regardless of case.
TEST_F(Lists, FileListShowsVisibleFilesByName) {
    FileList files;
    files.setPath(base);
    EXPECT_EQ(texts(files), (QStringList{"A.txt", "b.txt", "c d*.txt"}));
    EXPECT_EQ(files.fileName(), QString());
    files.setPath(base + "/beta");
    EXPECT_EQ(texts(files), QStringList{"x.txt"});
    // A folder that cannot be read says so on a row that cannot be chosen, instead of looking empty.
    files.setPath(base + "/missing");
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files.item(0)->text(), QStringLiteral("(This folder cannot be read: No such file or directory.)"));
    // With no item flags the error row cannot be chosen, and making it current still gives no file
    // name.
    EXPECT_EQ(files.item(0)->flags(), Qt::NoItemFlags);
    files.setCurrentRow(0);
    EXPECT_EQ(files.fileName(), QString());
    if (::geteuid() != 0) { // root reads any folder
        // Write-only for the owner removes read and search rights, so listing fails; the rights
        // are restored so the temporary folder can be removed.
        QFile::setPermissions(base + "/gamma", QFile::WriteOwner);
        files.setPath(base + "/gamma");
        EXPECT_EQ(texts(files), QStringList{"(This folder cannot be read: Permission denied.)"});
        QFile::setPermissions(base + "/gamma", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// Every name is listed, also one that is not valid UTF-8 (shown with the replacement character), and each on
// one row (a line break shows as a symbol); choosing a row gives the name that leads back to its bytes.
TEST_F(Lists, EveryNameIsListedOnOneRowAndKeepsItsBytes) {
    const std::string folder = localPath(base) + "/gamma/";
    const std::string latin1 = "caf\xE9.txt", broken = "two\nlines.txt", folderName = "dossier\xFF";
    for (const std::string& name : {latin1, broken}) {
        // Each file holds its own name as content, which lets the loop check that a row reopens
        // exactly that file.
        std::ofstream(folder + name) << name;
    }
    // Being gamma's only subfolder, this raw-named folder becomes the folder list's last row; it
    // never appears among the files.
    ASSERT_EQ(::mkdir((folder + folderName).c_str(), 0700), 0);
    FileList files;
    files.setPath(base + "/gamma");
    EXPECT_EQ(texts(files), (QStringList{QString::fromUtf8("caf\uFFFD.txt"), QString::fromUtf8("two\u23CElines.txt")}));
    for (int row = 0; row < files.count(); ++row) {
        files.setCurrentRow(row);
        // The chosen row's name, joined and turned back into bytes, must open the file that was
        // written; reading up to a NUL takes the whole content.
        const std::string bytes = localPath(joinPath(files.path(), files.fileName()));
        std::ifstream in(bytes);
        std::string content;
        std::getline(in, content, '\0');
        EXPECT_EQ(content, bytes.substr(folder.size())) << "row " << row;
    }
    DirList folders;
    folders.setPath(base + "/gamma");
    const QListWidgetItem* last = folders.item(folders.count() - 1);
    EXPECT_TRUE(last->text().endsWith(QString::fromUtf8("dossier\uFFFD")));
    // rowPath gives a path that setPath accepts and that maps back to the folder's exact bytes.
    EXPECT_TRUE(folders.setPath(DirList::rowPath(last)));
    EXPECT_EQ(localPath(folders.path()), folder + folderName);
}

TEST_F(Lists, FileListClickSelectionAndRefresh) {
    FileList files;
    files.resize(300, 300);
    files.show();
    files.setPath(base);
    // click fires on choosing a row, mouseUp on every mouse release, with the button as its first
    // argument.
    QSignalSpy clicks(&files, &FileList::click);
    QSignalSpy ups(&files, &FileList::mouseUp);
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(files.item(1)).center());
    EXPECT_EQ(files.fileName(), QStringLiteral("b.txt"));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    // A second click on the row already current emits click again, and moving with the keyboard
    // emits it as well.
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(files.item(1)).center());
    EXPECT_EQ(clicks.count(), 2); // the same row again
    QTest::keyClick(&files, Qt::Key_Down);
    EXPECT_EQ(files.fileName(), QStringLiteral("c d*.txt"));
    EXPECT_EQ(clicks.count(), 3);
    // A release below the rows still reports mouseUp; the count is 3 because each earlier left
    // click gave one.
    QTest::mouseClick(files.viewport(), Qt::RightButton, {}, QPoint(150, 290)); // below the rows
    EXPECT_EQ(ups.count(), 3);
    EXPECT_EQ(ups.last().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QFile(base + "/new.txt").open(QIODevice::WriteOnly);
    QFile::remove(base + "/b.txt");
    // refresh rereads the folder, picking up the new file, dropping the removed one and clearing
    // the chosen row.
    files.refresh();
    EXPECT_EQ(texts(files), (QStringList{"A.txt", "c d*.txt", "new.txt"}));
    EXPECT_EQ(files.fileName(), QString());
}

// Exactly one slash goes between folder and name, none added after a trailing one; an empty name
// leaves the folder with a trailing slash.
TEST(JoinPath, OneSeparator) {
    EXPECT_EQ(joinPath("/", "a.txt"), QStringLiteral("/a.txt"));
    EXPECT_EQ(joinPath("/home/u", "a.txt"), QStringLiteral("/home/u/a.txt"));
    EXPECT_EQ(joinPath("/home/u/", "a.txt"), QStringLiteral("/home/u/a.txt"));
    EXPECT_EQ(joinPath("/home/u", ""), QStringLiteral("/home/u/"));
}

} // namespace
} // namespace kavrino::toolkit
