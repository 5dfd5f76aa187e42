/*
 * Drives the Save As and Open File dialogs with real mouse and key events over a temporary folder
 * tree that each test makes the current folder. FakePeers answers for the windows the dialogs
 * serve; FakeServices records every message box and input prompt and replies from queued answers.
 * Both dialogs are built by FormInstance objects whose unload callbacks count unloads. They share
 * one BrowseState, which keeps each dialog's copied file and the last folder a file was opened
 * from across reloads. The full-disk and FAT tests mount a filesystem and skip where that cannot
 * be done.
 */
#include <kavrino/tools/frmBrowse.h>
#include <kavrino/tools/frmBrowse2.h>

#include <kavrino/toolkit/files.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/testing/doubles.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../support/scoped_mount.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace kavrino::tools {
namespace {

using toolkit::Answer;
using toolkit::Buttons;
using toolkit::Icon;

class FakePeers : public DialogPeers {
public:
    // Decides the Save As mode: true saves the password list under pass names, false saves result
    // under crpmsg names.
    bool passwordGeneratorVisible() override { return generatorVisible; }
    QListWidget& passwordList() override { return list; }
    QString messageResult() override { return result; }
    // Keeps every path Open File hands over, in order.
    void setCryptoFileInput(const QString& path) override { cryptoFileInputs << path; }

    bool generatorVisible = true;
    QListWidget list;
    QString result;
    QStringList cryptoFileInputs;
};

// A folder tree of its own, made the process's current folder: the dialogs open at the root volume's
// current folder.
class Browse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Resolved so that paths built with at() match what the dialogs report.
        base = QDir(tmp.path()).canonicalPath();
        oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(base));
    }
    void TearDown() override {
        // Both dialogs are unloaded and their deferred deletions run before the current folder is
        // put back and tmp is removed.
        saveAs.unload();
        openFile.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(oldCurrent);
    }

    QString at(const QString& name) const { return base + '/' + name; }
    void make(const QString& name, const QByteArray& content = "x") const {
        // Parent folders are made first, so make("sub/x.txt") works in an empty tree. An ASSERT
        // failure here leaves only this helper, not the test.
        QDir().mkpath(QFileInfo(at(name)).path());
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray contents(const QString& name) const {
        QFile f(at(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    template <class D> D& show(toolkit::FormInstance<D>& instance) {
        // get() gives the loaded dialog, and a new one after an unload.
        D& dialog = instance.get();
        dialog.show();
        return dialog;
    }
    frmBrowse2& showSaveAs() { return show(saveAs); }
    frmBrowse& showOpenFile() { return show(openFile); }

    static QListWidgetItem* row(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    static void clickFile(BrowseDialog& d, const QString& name, Qt::MouseButton button = Qt::LeftButton) {
        QListWidgetItem* item = row(d.File1, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // Scrolled into view first, so the item's rectangle lies inside the viewport and the click
        // reaches it.
        d.File1->scrollToItem(item);
        QTest::mouseClick(d.File1->viewport(), button, {}, d.File1->visualItemRect(item).center());
    }
    // Selects the folder's row, then double-clicks it.
    static void enterFolder(BrowseDialog& d, const QString& path) {
        for (int i = 0; i < d.Dir1->count(); ++i) {
            // Rows are matched by the path DirList keeps for them, not by their shown text; with
            // no match the test fails.
            if (toolkit::DirList::rowPath(d.Dir1->item(i)) == path) {
                d.Dir1->scrollToItem(d.Dir1->item(i));
                const QPoint at = d.Dir1->visualItemRect(d.Dir1->item(i)).center();
                QTest::mouseClick(d.Dir1->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(d.Dir1->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        FAIL() << "no row for " << path.toStdString();
    }
    // Right-clicks the file (or the empty space below the rows) and picks a menu command ("" closes the menu);
    // answers whether Paste was enabled while the menu was open.
    static bool useMenu(BrowseDialog& d, const QString& file, const QString& command) {
        bool pasteEnabled = false;
        bool opened = false;
        // Queued before the right-click: the menu runs its own event loop during the click, and
        // the zero-delay timer fires inside it while the menu is the active popup. Without a menu
        // the timer returns and opened stays false.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                return;
            }
            opened = true;
            pasteEnabled = d.mnPaste->isEnabled();
            // Commands are found by object name, such as mnCopy; an empty or unknown name closes
            // the menu with Escape instead.
            QAction* action = command.isEmpty() ? nullptr : menu->findChild<QAction*>(command);
            if (action) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        if (file.isEmpty()) {
            const QRect area = d.File1->viewport()->rect();
            // A point three pixels above the bottom edge, at mid-width. It is empty space as long
            // as the folder's rows do not fill the view.
            QTest::mouseClick(d.File1->viewport(), Qt::RightButton, {}, QPoint(area.width() / 2, area.height() - 3));
        } else {
            clickFile(d, file, Qt::RightButton);
        }
        EXPECT_TRUE(opened) << "the menu did not open";
        return pasteEnabled;
    }

    QTemporaryDir tmp;
    QString base;
    QString oldCurrent;
    toolkit::testing::FakeServices fakes;
    FakePeers peers;
    BrowseState state;
    int saveAsUnloads = 0;
    int openFileUnloads = 0;
    // Each load builds a new frmBrowse2 on the same peers and state, so copies outlive the dialog.
    // The callback counts every time the dialog unloads itself.
    toolkit::FormInstance<frmBrowse2> saveAs{[this] {
        return std::make_unique<frmBrowse2>(fakes.services(), peers, state, [this] {
            ++saveAsUnloads;
            saveAs.unload();
        });
    }};
    toolkit::FormInstance<frmBrowse> openFile{[this] {
        return std::make_unique<frmBrowse>(fakes.services(), peers, state, [this] {
            ++openFileUnloads;
            openFile.unload();
        });
    }};
};

TEST_F(Browse, SaveAsLaysOutItsControls) {
    frmBrowse2& d = showSaveAs();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Save As"));
    EXPECT_EQ(d.OKButton->text(), QStringLiteral("Save"));
    EXPECT_EQ(d.Command1->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("Drive :"));
    EXPECT_EQ(d.Label2->text(), QStringLiteral("File List :"));
    for (const char* name : {"Drive1", "Dir1", "File1", "txtKata", "OKButton", "Command1", "Label1", "Label2"}) {
        EXPECT_NE(d.findChild<QWidget*>(name), nullptr) << name;
    }
    QStringList menu;
    for (QAction* a : d.mnPopup->actions()) {
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    EXPECT_EQ(menu, (QStringList{"&Copy", "&Paste", "-", "&Rename", "&Delete"}));
    EXPECT_FALSE(d.mnPaste->isEnabled());
    // The drive box starts at the root volume "/".
    EXPECT_EQ(d.Drive1->drive(), QStringLiteral("/"));
    EXPECT_EQ(showOpenFile().windowTitle(), QStringLiteral("Open File"));
    EXPECT_EQ(openFile.get().OKButton->text(), QStringLiteral("Open"));
}

TEST_F(Browse, SaveAsProposesTheFirstFreeNameOfTheCurrentFolder) {
    make("pass01.txt");
    make("pass02.txt");
    make("sub/pass02.txt");
    frmBrowse2& d = showSaveAs();
    EXPECT_EQ(d.Dir1->path(), base);
    EXPECT_EQ(d.File1->path(), base);
    // pass01 and pass02 are taken, so pass03 is proposed; sub's files play no part here.
    EXPECT_EQ(d.txtKata->text(), at("pass03.txt"));
    enterFolder(d, at("sub"));
    EXPECT_EQ(d.txtKata->text(), at("sub/pass01.txt")); // the gap comes first
    peers.generatorVisible = false;
    enterFolder(d, base);
    EXPECT_EQ(d.txtKata->text(), at("crpmsg01.txt")); // the mode is read at each folder change
}

TEST_F(Browse, ClickingAFileTakesItsPath) {
    make("a.txt");
    frmBrowse2& d = showSaveAs();
    clickFile(d, "a.txt");
    EXPECT_EQ(d.txtKata->text(), at("a.txt"));
}

TEST_F(Browse, ARightClickOpensTheMenuWithoutTakingTheFile) {
    make("a.txt");
    frmBrowse2& d = showSaveAs();
    const QString proposed = d.txtKata->text();
    useMenu(d, "a.txt", "");
    EXPECT_EQ(d.txtKata->text(), proposed);
    EXPECT_EQ(d.File1->fileName(), QStringLiteral("a.txt")); // the menu still acts on the file clicked
}

TEST_F(Browse, SavesThePasswordListAsAnsiLines) {
    peers.list.addItems({"abc", QString::fromUtf8("\u20AC\u00E9x"), "last 1A2B"});
    frmBrowse2& d = showSaveAs();
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    // € and é become the bytes 0x80 and 0xE9, and every row, the last one too, ends in CR LF.
    EXPECT_EQ(contents("pass01.txt"), QByteArray("abc\r\n\x80\xE9x\r\nlast 1A2B\r\n"));
    // QFile permission flags are hex, so 0x0777 keeps the user, group and other bits; only the
    // user's read and write may be set.
    EXPECT_EQ(QFile::permissions(at("pass01.txt")) & 0x0777, QFile::ReadUser | QFile::WriteUser); // not 0644
    EXPECT_EQ(peers.list.currentRow(), 2); // the last row written stays selected
    EXPECT_EQ(saveAsUnloads, 1);
    EXPECT_FALSE(saveAs.isLoaded());
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

TEST_F(Browse, SavesAnEmptyListAsAnEmptyFile) {
    frmBrowse2& d = showSaveAs();
    QTest::keyClick(d.txtKata, Qt::Key_Return); // Save is the default button
    // An empty list writes a file of zero bytes, and the dialog still unloads.
    EXPECT_EQ(contents("pass01.txt"), QByteArray());
    EXPECT_EQ(saveAsUnloads, 1);
}

TEST_F(Browse, SavesTheMessageResultWithOneFinalLineBreak) {
    peers.generatorVisible = false;
    peers.result = QStringLiteral("From := a;\r\nTo := b;\r\n\r\nQUJD");
    showSaveAs();
    QTest::mouseClick(saveAs.get().OKButton, Qt::LeftButton);
    // One CR LF is added after the text's last line.
    EXPECT_EQ(contents("crpmsg01.txt"), QByteArray("From := a;\r\nTo := b;\r\n\r\nQUJD\r\n"));
}

TEST_F(Browse, ModeSwitchWhileOpenWritesTheMessageIntoTheNameProposedBefore) {
    peers.list.addItems({"pw"});
    peers.result = QStringLiteral("message");
    frmBrowse2& d = showSaveAs();
    EXPECT_EQ(d.txtKata->text(), at("pass01.txt"));
    peers.generatorVisible = false; // the user switched to Crypto Message
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    // The name was fixed when the dialog proposed it; what is written is read from the peers at
    // the click.
    EXPECT_EQ(contents("pass01.txt"), QByteArray("message\r\n"));
}

TEST_F(Browse, ReplacingAnExistingFileAsksFirst) {
    make("keep.txt", "old");
    const auto groupReadable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(at("keep.txt"), groupReadable));
    peers.list.addItems({"new"});
    frmBrowse2& d = showSaveAs();
    d.txtKata->setText(at("keep.txt"));
    // No keeps the old file, the dialog and the typed name.
    fakes.dialogs.answers = {Answer::No};
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    const auto& s1 = fakes.dialogs.shown[0];
    EXPECT_EQ(s1.text, QStringLiteral("File already exist. Do you want to replace the existing file?"));
    EXPECT_EQ(s1.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(s1.buttons, Buttons::YesNo);
    EXPECT_EQ(s1.icon, Icon::Question);
    EXPECT_EQ(contents("keep.txt"), QByteArray("old"));
    EXPECT_TRUE(saveAs.isLoaded());
    EXPECT_EQ(d.txtKata->text(), at("keep.txt"));
    fakes.dialogs.answers = {Answer::Yes};
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_EQ(contents("keep.txt"), QByteArray("new\r\n"));
    // Replacing keeps the permissions the old file had, unlike a new file, which gets the user's
    // read and write only.
    EXPECT_EQ(QFile::permissions(at("keep.txt")), groupReadable);
    EXPECT_FALSE(saveAs.isLoaded());
}

TEST_F(Browse, NamesAreLiteralNotPatterns) {
    make("pass01.txt", "one");
    make("pass02.txt", "two");
    peers.list.addItems({"new"});
    frmBrowse2& d = showSaveAs();
    d.txtKata->setText(at("pass0?.txt"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_TRUE(fakes.dialogs.shown.empty()); // nothing by that very name: no question
    EXPECT_EQ(contents("pass0?.txt"), QByteArray("new\r\n"));
    EXPECT_EQ(contents("pass01.txt"), QByteArray("one"));
    EXPECT_EQ(contents("pass02.txt"), QByteArray("two"));
}

TEST_F(Browse, AFolderWithAllNamesTakenCannotBeSavedInto) {
    QDir().mkpath(at("full"));
    for (int n = 1; n <= 250; ++n) {
        make("full/" + numberedName(SaveMode::PasswordGenerator, n));
    }
    frmBrowse2& d = showSaveAs();
    enterFolder(d, at("full"));
    // With pass01 to pass250 taken, no name is proposed, only the folder.
    EXPECT_EQ(d.txtKata->text(), at("full"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
    EXPECT_TRUE(fakes.dialogs.shown[0].text.contains(at("full")));
    EXPECT_TRUE(saveAs.isLoaded()); // the user can still choose another name
    // Still 250 files, so nothing was written.
    EXPECT_EQ(QDir(at("full")).entryList(QDir::Files).size(), 250);
}

TEST_F(Browse, AFailedSaveSaysWhereAndKeepsTheDialogOpen) {
    make("sub/x.txt");
    frmBrowse2& d = showSaveAs();
    enterFolder(d, at("sub"));
    const QString proposed = d.txtKata->text();
    // Removed after the name was proposed, so the save has no folder to write into.
    QDir(at("sub")).removeRecursively(); // the folder went away meanwhile
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Critical);
    EXPECT_TRUE(fakes.dialogs.shown[0].text.contains(proposed));
    EXPECT_TRUE(saveAs.isLoaded());
    EXPECT_FALSE(QFileInfo::exists(proposed));
}

TEST_F(Browse, CancelAndTheTitleBarCloseUnload) {
    frmBrowse2& d = showSaveAs();
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    EXPECT_EQ(saveAsUnloads, 1);
    EXPECT_FALSE(saveAs.isLoaded());
    // Loads a fresh dialog, then closes it from the title bar.
    showSaveAs().close();
    EXPECT_EQ(saveAsUnloads, 2);
    EXPECT_FALSE(saveAs.isLoaded());
}

TEST_F(Browse, CopyThenPasteUnderANewName) {
    make("a.txt", "content");
    frmBrowse2& d = showSaveAs();
    EXPECT_FALSE(useMenu(d, "a.txt", "mnCopy")); // before any Copy Paste is disabled
    EXPECT_EQ(state.saveAs.CopySource, at("a.txt"));
    EXPECT_EQ(state.saveAs.CopyName, QStringLiteral("a.txt"));
    EXPECT_TRUE(d.mnPaste->isEnabled());
    // The fake prompt answers with this queued name.
    fakes.dialogs.inputs = {"b.txt"};
    EXPECT_TRUE(useMenu(d, "", "mnPaste"));
    ASSERT_EQ(fakes.dialogs.asked.size(), 1u);
    EXPECT_EQ(fakes.dialogs.asked[0].prompt, QStringLiteral("Type new filename "));
    EXPECT_EQ(fakes.dialogs.asked[0].title, QStringLiteral("Paste File"));
    EXPECT_EQ(fakes.dialogs.asked[0].defaultText, QStringLiteral("a.txt"));
    EXPECT_EQ(contents("b.txt"), QByteArray("content"));
    EXPECT_NE(row(d.File1, "b.txt"), nullptr); // the list was read again
    // A successful paste clears the copy, so Paste is disabled again.
    EXPECT_TRUE(state.saveAs.CopySource.isEmpty());
    EXPECT_FALSE(d.mnPaste->isEnabled());
}

TEST_F(Browse, PasteOntoTheOriginalIsRefused) {
    make("a.txt", "content");
    frmBrowse2& d = showSaveAs();
    useMenu(d, "a.txt", "mnCopy");
    fakes.dialogs.inputs = {"a.txt"};
    useMenu(d, "", "mnPaste");
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text, QStringLiteral("Filename should not same than the original file."));
    EXPECT_EQ(fakes.dialogs.shown[0].title, QStringLiteral("Ambiguous Filename"));
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Information);
    EXPECT_EQ(fakes.dialogs.shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(contents("a.txt"), QByteArray("content"));
    EXPECT_EQ(state.saveAs.CopySource, at("a.txt")); // still there to paste
    // Another case is another name here, and so another file.
    fakes.dialogs.inputs = {"A.txt"};
    useMenu(d, "", "mnPaste");
    EXPECT_EQ(contents("A.txt"), QByteArray("content"));
    // Cancel pastes nothing.
    useMenu(d, "a.txt", "mnCopy");
    useMenu(d, "", "mnPaste");
    EXPECT_EQ(state.saveAs.CopySource, at("a.txt"));
}

TEST_F(Browse, CopySurvivesClosingTheDialog) {
    make("a.txt", "content");
    make("other/keep.txt");
    useMenu(showSaveAs(), "a.txt", "mnCopy");
    QTest::mouseClick(saveAs.get().Command1, Qt::LeftButton);
    // The closed dialog is deleted here; the copy lives on in state.saveAs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmBrowse2& d = showSaveAs();
    enterFolder(d, at("other"));
    EXPECT_FALSE(d.mnPaste->isEnabled());
    EXPECT_FALSE(useMenu(d, "keep.txt", "")); // disabled while this first menu is open...
    EXPECT_TRUE(d.mnPaste->isEnabled());      // ...and enabled once it has closed
    fakes.dialogs.inputs = {"a-copy.txt"};
    useMenu(d, "", "mnPaste");
    EXPECT_EQ(contents("other/a-copy.txt"), QByteArray("content"));
    // Open File remembers its own copies apart.
    EXPECT_TRUE(state.openFile.CopySource.isEmpty());
}

TEST_F(Browse, RenameTakesTheNewName) {
    make("a.txt", "A");
    make("b.txt", "B");
    frmBrowse2& d = showSaveAs();
    fakes.dialogs.inputs = {"c.txt"};
    useMenu(d, "a.txt", "mnRename");
    ASSERT_EQ(fakes.dialogs.asked.size(), 1u);
    EXPECT_EQ(fakes.dialogs.asked[0].prompt, QStringLiteral("Input New Filename :"));
    EXPECT_EQ(fakes.dialogs.asked[0].title, QStringLiteral("New Filename"));
    EXPECT_EQ(fakes.dialogs.asked[0].defaultText, QString());
    EXPECT_EQ(contents("c.txt"), QByteArray("A"));
    EXPECT_FALSE(QFile::exists(at("a.txt")));
    EXPECT_NE(row(d.File1, "c.txt"), nullptr);
    // Onto an existing name, or cancelled: nothing changes, nothing is said.
    fakes.dialogs.inputs = {"b.txt"};
    useMenu(d, "c.txt", "mnRename");
    useMenu(d, "c.txt", "mnRename");
    EXPECT_EQ(contents("b.txt"), QByteArray("B"));
    EXPECT_EQ(contents("c.txt"), QByteArray("A"));
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

TEST_F(Browse, DeleteAsksWithThePath) {
    make("a.txt");
    make("b.txt");
    frmBrowse2& d = showSaveAs();
    fakes.dialogs.answers = {Answer::No};
    useMenu(d, "a.txt", "mnDelete");
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    // The question names the full path.
    EXPECT_EQ(fakes.dialogs.shown[0].text, QStringLiteral("Are you sure to delete file ") + at("a.txt"));
    EXPECT_EQ(fakes.dialogs.shown[0].title, QStringLiteral("Delete file"));
    EXPECT_EQ(fakes.dialogs.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(fakes.dialogs.shown[0].icon, Icon::Question);
    EXPECT_TRUE(QFile::exists(at("a.txt")));
    fakes.dialogs.answers = {Answer::Yes};
    useMenu(d, "a.txt", "mnDelete");
    EXPECT_FALSE(QFile::exists(at("a.txt")));
    EXPECT_EQ(row(d.File1, "a.txt"), nullptr);
    EXPECT_TRUE(QFile::exists(at("b.txt")));
}

TEST_F(Browse, DeleteWithNoFileSelectedDoesNothing) {
    make("a.txt");
    frmBrowse2& d = showSaveAs();
    // refresh leaves no row selected.
    d.File1->refresh(); // no selection
    fakes.dialogs.answers = {Answer::Yes};
    useMenu(d, "", "mnDelete");
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    EXPECT_TRUE(QFile::exists(at("a.txt")));
    // The folder itself is not deleted either.
    EXPECT_TRUE(QDir(base).exists());
}

TEST_F(Browse, OpenFileHandsThePathOverAndRemembersTheFolder) {
    make("docs/in.bin");
    frmBrowse& d = showOpenFile();
    EXPECT_EQ(d.Dir1->path(), base);
    // Open File shows the folder itself until a file is clicked.
    EXPECT_EQ(d.txtKata->text(), base);
    enterFolder(d, at("docs"));
    EXPECT_EQ(d.txtKata->text(), at("docs"));
    clickFile(d, "in.bin");
    EXPECT_EQ(d.txtKata->text(), at("docs/in.bin"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_EQ(peers.cryptoFileInputs, QStringList{at("docs/in.bin")});
    // The opened file's folder is kept in the shared state for the next Open File.
    EXPECT_EQ(state.LastOpenFolder, at("docs"));
    EXPECT_EQ(openFileUnloads, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frmBrowse& again = showOpenFile(); // starts where the last file was opened
    EXPECT_EQ(again.Dir1->path(), at("docs"));
    EXPECT_EQ(again.txtKata->text(), at("docs"));
    QTest::keyClick(again.txtKata, Qt::Key_Return); // only a folder: handed over as it is
    EXPECT_EQ(peers.cryptoFileInputs.last(), at("docs"));
}

TEST_F(Browse, OpenFileWhoseFolderWentAwayStartsAtWhatIsLeft) {
    // Only a exists of a/b/c, so the dialog starts there.
    state.LastOpenFolder = at("a/b/c");
    QDir().mkpath(at("a"));
    frmBrowse& d = showOpenFile();
    EXPECT_EQ(d.Dir1->path(), at("a"));
    EXPECT_EQ(d.txtKata->text(), at("a"));
}

TEST_F(Browse, OpenFileCancelLeavesEverything) {
    frmBrowse& d = showOpenFile();
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    EXPECT_TRUE(peers.cryptoFileInputs.isEmpty());
    // Cancel leaves LastOpenFolder untouched.
    EXPECT_TRUE(state.LastOpenFolder.isEmpty());
    EXPECT_FALSE(openFile.isLoaded());
}

// A full disk, to its last block: Save As over an existing list, Save As of a new list and a Paste of a 10 KB
// file are each refused with a box that says so; the old file stays byte for byte and nothing is left over.
TEST_F(Browse, AFullDiskRefusesEverySaveWithItsReason) {
    std::string why;
    QDir().mkpath(at("full"));
    // A 256 KiB tmpfs (256 << 10 bytes) mounted over full/, only when the process runs as root.
    // Otherwise why holds the reason and the test is skipped.
    const auto mount = testsupport::ScopedMount::root(why)
                           ? testsupport::ScopedMount::tmpfs(at("full").toStdString(), 256 << 10, why)
                           : nullptr;
    if (!mount) {
        GTEST_SKIP() << why;
    }
    make("full/keep.txt", "the old list\r\n");
    make("big.bin", QByteArray(10 * 1024, 'b'));
    // Called after keep.txt and big.bin exist, so the old list is in place before the disk fills.
    // The final listing expects a .filler entry beside keep.txt and nothing else.
    testsupport::ScopedMount::fillUp(at("full").toStdString());
    peers.list.addItems({"one", "two"});
    frmBrowse2& d = showSaveAs();
    for (const QString& target : {at("full/keep.txt"), at("full/pass01.txt")}) {
        SCOPED_TRACE(target.toStdString());
        // Cleared for each target. Yes answers the replace question that keep.txt raises, and
        // back() picks the error box that follows it.
        fakes.dialogs.shown.clear();
        fakes.dialogs.answers = {Answer::Yes};
        d.txtKata->setText(target);
        QTest::mouseClick(d.OKButton, Qt::LeftButton);
        ASSERT_FALSE(fakes.dialogs.shown.empty());
        EXPECT_EQ(fakes.dialogs.shown.back().text, QStringLiteral("The file could not be saved: ") + target +
                                                       QStringLiteral("\nThe disk is full: No space left on device."));
        EXPECT_EQ(fakes.dialogs.shown.back().icon, Icon::Critical);
        EXPECT_TRUE(saveAs.isLoaded());
    }
    fakes.dialogs.shown.clear();
    useMenu(d, "big.bin", "mnCopy");
    // The copy is of big.bin in the base folder; the paste into full/ keeps the same name, which
    // is allowed because the folder differs.
    enterFolder(d, at("full"));
    fakes.dialogs.inputs = {"big.bin"};
    useMenu(d, "", "mnPaste");
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text, QStringLiteral("The file could not be copied: ") + at("full/big.bin") +
                                               QStringLiteral("\nThe disk is full: No space left on device."));
    EXPECT_EQ(fakes.dialogs.shown[0].title, QStringLiteral("Paste File"));
    EXPECT_EQ(state.saveAs.CopySource, at("big.bin")); // still there to paste elsewhere
    EXPECT_EQ(contents("full/keep.txt"), QByteArray("the old list\r\n"));
    // No partly written copy, saved list or temporary file is left behind.
    EXPECT_EQ(QDir(at("full")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".filler", "keep.txt"}));
}

TEST_F(Browse, SaveAsOntoAFatStick) {
    std::string why;
    QDir().mkpath(at("stick"));
    // Needs a FAT mount; the test is skipped where none can be made.
    const auto stick = testsupport::ScopedMount::fat(at("stick").toStdString(), why);
    if (!stick) {
        GTEST_SKIP() << why;
    }
    peers.list.addItems({"one", "two"});
    frmBrowse2& d = showSaveAs();
    enterFolder(d, at("stick"));
    EXPECT_EQ(d.txtKata->text(), at("stick/pass01.txt"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    EXPECT_TRUE(fakes.dialogs.shown.empty());
    EXPECT_EQ(contents("stick/pass01.txt"), QByteArray("one\r\ntwo\r\n"));
    // And over it again, answering Yes.
    showSaveAs();
    enterFolder(saveAs.get(), at("stick"));
    saveAs.get().txtKata->setText(at("stick/pass01.txt"));
    fakes.dialogs.answers = {Answer::Yes};
    QTest::mouseClick(saveAs.get().OKButton, Qt::LeftButton);
    EXPECT_EQ(fakes.dialogs.shown.size(), 1u); // only the question
    EXPECT_EQ(contents("stick/pass01.txt"), QByteArray("one\r\ntwo\r\n"));
    // Replacing leaves no second entry, such as a temporary or backup file, on the stick.
    EXPECT_EQ(QDir(at("stick")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pass01.txt"});
}

// A name that is not valid UTF-8 is listed and opens by its real bytes; a name with a line break is one row.
TEST_F(Browse, OddNamesAreListedAndOpen) {
    // localPath gives the path's bytes, so names that are not UTF-8 can be made with
    // std::ofstream.
    const std::string folder = toolkit::localPath(base) + "/";
    std::ofstream(folder + "caf\xE9.bin") << "latin";
    std::ofstream(folder + "two\nlines.bin") << "broken";
    frmBrowse& d = showOpenFile();
    ASSERT_EQ(d.File1->count(), 2);
    // The byte 0xE9, not valid UTF-8, shows as U+FFFD, and the line break shows as U+23CE.
    // Clicking the other name and back checks that the selection follows the row clicked.
    clickFile(d, QString::fromUtf8("caf\uFFFD.bin"));
    clickFile(d, QString::fromUtf8("two\u23CElines.bin"));
    clickFile(d, QString::fromUtf8("caf\uFFFD.bin"));
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_EQ(peers.cryptoFileInputs.size(), 1);
    // The path handed over converts back to the name's real bytes, and the file is found by it.
    EXPECT_EQ(toolkit::localPath(peers.cryptoFileInputs[0]), folder + "caf\xE9.bin");
    EXPECT_TRUE(toolkit::fileExists(peers.cryptoFileInputs[0]));
}

} // namespace
} // namespace kavrino::tools
