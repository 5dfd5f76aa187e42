/*
 * Builds the parts that the Open File and Save As dialogs share: a drive list, a folder list, a
 * file list, the path box txtKata, an OK and a Cancel button, and a right-click menu on the file
 * list for copying, renaming and deleting files. Changing the drive moves the folder list.
 * Changing the folder goes to the subclass's Dir1_Change, and clicking a file writes its full path
 * into txtKata. Copy stores a source in copy_; a later Paste, in whatever folder is shown then,
 * reads it and clears it. Cancel and closing from the title bar both end in unload, which leaves
 * the dialog's removal to the unloadMe callback.
 */
#include <kavrino/tools/BrowseDialog.h>

#include <kavrino/toolkit/files.h>
#include <kavrino/toolkit/layout.h>

#include <QCloseEvent>
#include <QKeyEvent>

#include <utility>

namespace kavrino::tools {

namespace {

using toolkit::Twips;

// Adds one item to the popup under an object name, so it can be found by that name, and returns it
// for enabling and connecting.
QAction* menuItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

BrowseDialog::BrowseDialog(toolkit::Services services, DialogPeers& peers, CopyMemory& copy,
                           std::function<void()> unloadMe, const QString& caption, const QString& okCaption,
                           QWidget* parent)
    : Form(parent), services_(services), peers_(peers), copy_(copy), unloadMe_(std::move(unloadMe)) {
    setWindowTitle(caption);
    // This dialog was designed in twips.
    const QSize inner = toolkit::toPixels(Twips{0, 0, 7140, 4695}).size();
    setInnerSize(inner.width(), inner.height());

    Label1 = toolkit::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Drive :"), Twips{225, 90, 855, 210});
    Drive1 = new toolkit::DriveList(this);
    toolkit::place(Drive1, QStringLiteral("Drive1"), Twips{210, 345, 2445, 315});
    Dir1 = new toolkit::DirList(this);
    toolkit::place(Dir1, QStringLiteral("Dir1"), Twips{210, 840, 2415, 3240});
    Label2 =
        toolkit::addLabel(this, QStringLiteral("Label2"), QStringLiteral("File List :"), Twips{2835, 90, 810, 210});
    File1 = new toolkit::FileList(this);
    toolkit::place(File1, QStringLiteral("File1"), Twips{2745, 315, 4170, 3795});
    txtKata = new toolkit::TextBox(this);
    toolkit::place(txtKata, QStringLiteral("txtKata"), Twips{210, 4230, 4920, 300});
    OKButton = toolkit::addButton(this, QStringLiteral("OKButton"), okCaption, Twips{5265, 4215, 750, 330});
    // OK is the default button, but keyPressEvent handles Enter itself so that a focused Cancel
    // answers it instead.
    OKButton->setDefault(true);
    Command1 =
        toolkit::addButton(this, QStringLiteral("Command1"), QStringLiteral("&Cancel"), Twips{6105, 4215, 810, 330});

    mnPopup = new QMenu(QStringLiteral("Popup Menu"), this);
    mnPopup->setObjectName(QStringLiteral("mnPopup"));
    mnCopy = menuItem(mnPopup, QStringLiteral("mnCopy"), QStringLiteral("&Copy"));
    mnPaste = menuItem(mnPopup, QStringLiteral("mnPaste"), QStringLiteral("&Paste"));
    mnPaste->setEnabled(false);
    sparator = mnPopup->addSeparator();
    sparator->setObjectName(QStringLiteral("sparator"));
    mnRename = menuItem(mnPopup, QStringLiteral("mnRename"), QStringLiteral("&Rename"));
    mnDelete = menuItem(mnPopup, QStringLiteral("mnDelete"), QStringLiteral("&Delete"));

    setTabOrder(txtKata, OKButton);
    setTabOrder(OKButton, Command1);
    setTabOrder(Command1, Drive1);
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    txtKata->setFocus();

    connect(Drive1, &toolkit::DriveList::change, this, &BrowseDialog::Drive1_Change);
    // Dir1_Change and OKButton_Click are virtual and are called through this dialog, so frmBrowse
    // and frmBrowse2 each handle them their own way.
    connect(Dir1, &toolkit::DirList::change, this, [this] { Dir1_Change(); });
    connect(File1, &toolkit::FileList::click, this, &BrowseDialog::File1_Click);
    connect(File1, &toolkit::FileList::mouseUp, this, &BrowseDialog::File1_MouseUp);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(Command1, &QPushButton::clicked, this, &BrowseDialog::Command1_Click);
    connect(mnCopy, &QAction::triggered, this, &BrowseDialog::mnCopy_Click);
    connect(mnPaste, &QAction::triggered, this, &BrowseDialog::mnPaste_Click);
    connect(mnRename, &QAction::triggered, this, &BrowseDialog::mnRename_Click);
    connect(mnDelete, &QAction::triggered, this, &BrowseDialog::mnDelete_Click);
}

void BrowseDialog::Drive1_Change() {
    // The folder list moves to the folder that the drive list reports as current on the newly
    // chosen drive.
    Dir1->setPath(toolkit::DriveList::currentFolderOf(Drive1->drive()));
}

void BrowseDialog::File1_Click() {
    // The path joins the folder list's folder and the clicked name, so txtKata always holds a full
    // path after a click.
    txtKata->setText(toolkit::joinPath(Dir1->path(), File1->fileName()));
}

void BrowseDialog::File1_MouseUp(Qt::MouseButton button, QPoint globalPos) {
    if (button != Qt::RightButton) {
        return;
    }
    // exec blocks until the menu closes, and Paste's enabled state is set only afterwards. A Copy
    // chosen in this menu therefore makes Paste available from the next opening on.
    mnPopup->exec(globalPos);
    mnPaste->setEnabled(!copy_.CopySource.isEmpty());
}

void BrowseDialog::Command1_Click() {
    unload();
}

void BrowseDialog::mnCopy_Click() {
    // Copy only remembers the file; nothing is copied until Paste, which writes into whatever
    // folder the folder list shows then.
    copy_.CopySource = toolkit::joinPath(File1->path(), File1->fileName());
    copy_.CopyName = File1->fileName();
}

void BrowseDialog::mnPaste_Click() {
    if (copy_.CopySource.isEmpty()) {
        return;
    }
    // The box proposes the copied file's own name. An empty answer ends the paste and keeps the
    // memory.
    const QString answer =
        services_.dialogs.inputBox(QStringLiteral("Type new filename "), QStringLiteral("Paste File"), copy_.CopyName);
    if (answer.isEmpty()) {
        return;
    }
    const QString target = toolkit::joinPath(Dir1->path(), answer);
    // Pasting into the source's own folder under the same name would copy the file onto itself, so
    // it is refused with a message.
    if (target == copy_.CopySource) {
        services_.dialogs.msgBox(QStringLiteral("Filename should not same than the original file."),
                                 toolkit::Buttons::Ok, toolkit::Icon::Information,
                                 QStringLiteral("Ambiguous Filename"));
        return;
    }
    // The same file under another name (another case on FAT, a link): a copy onto itself does nothing.
    if (toolkit::sameFile(copy_.CopySource, target)) {
        return;
    }
    int error = 0;
    // On failure the copy memory stays, so the user can paste again elsewhere. copyFile fills
    // error, which is turned into text for the box.
    if (!toolkit::copyFile(copy_.CopySource, target, &error)) {
        services_.dialogs.msgBox(QStringLiteral("The file could not be copied: ") + target + u'\n' +
                                     toolkit::fileErrorText(error),
                                 toolkit::Buttons::Ok, toolkit::Icon::Critical, QStringLiteral("Paste File"));
        return;
    }
    // A successful paste uses the memory up, so another paste needs another Copy.
    copy_ = CopyMemory{};
    mnPaste->setEnabled(false);
    File1->refresh();
}

void BrowseDialog::mnRename_Click() {
    const QString answer =
        services_.dialogs.inputBox(QStringLiteral("Input New Filename :"), QStringLiteral("New Filename"));
    if (answer.isEmpty()) {
        return;
    }
    const QString source = toolkit::joinPath(File1->path(), File1->fileName());
    // The new name stays in the same folder. A failed rename is silent and leaves the list as it
    // was.
    if (toolkit::renameFile(source, toolkit::joinPath(File1->path(), answer))) {
        File1->refresh();
    }
}

void BrowseDialog::mnDelete_Click() {
    const QString name = File1->fileName();
    if (name.isEmpty()) {
        return;
    }
    const QString path = toolkit::joinPath(File1->path(), name);
    if (services_.dialogs.msgBox(QStringLiteral("Are you sure to delete file ") + path, toolkit::Buttons::YesNo,
                                 toolkit::Icon::Question, QStringLiteral("Delete file")) != toolkit::Answer::Yes) {
        return;
    }
    // A failed delete is reported; the list is refreshed either way.
    if (!toolkit::deleteFile(path)) {
        services_.dialogs.msgBox(QStringLiteral("The file could not be deleted: ") + path, toolkit::Buttons::Ok,
                                 toolkit::Icon::Critical);
    }
    File1->refresh();
}

void BrowseDialog::unload() {
    // With no callback set, Cancel does nothing.
    if (unloadMe_) {
        unloadMe_();
    }
}

void BrowseDialog::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, elsewhere the default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter clicks a focused Cancel rather than OK; in the path box or the lists it presses
        // OK.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : OKButton)->click();
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

void BrowseDialog::closeEvent(QCloseEvent* event) {
    // Closing from the title bar is a Cancel; the close itself goes ahead, so that it never holds up a quit.
    unload();
    Form::closeEvent(event);
}

} // namespace kavrino::tools
