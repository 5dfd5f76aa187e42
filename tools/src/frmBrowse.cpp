/*
 * Open File dialog built on BrowseDialog. It starts at the remembered folder, or at what still
 * exists of it, and keeps the file list and path box following the chosen folder. OK passes the
 * box's text to the peer dialogs, records the folder and closes.
 */
#include <kavrino/tools/frmBrowse.h>

#include <utility>

namespace kavrino::tools {

frmBrowse::frmBrowse(toolkit::Services services, DialogPeers& peers, BrowseState& state, std::function<void()> unloadMe,
                     QWidget* parent)
    : BrowseDialog(services, peers, state.openFile, std::move(unloadMe), QStringLiteral("Open File"),
                   QStringLiteral("Open"), parent),
      lastOpenFolder_(state.LastOpenFolder) {
    setObjectName(QStringLiteral("frmBrowse"));
}

void frmBrowse::formLoad() {
    // With no remembered folder, only the drive is set to the root.
    if (lastOpenFolder_.isEmpty()) {
        Drive1->setDrive(QStringLiteral("/"));
        return;
    }
    // A remembered folder that has gone since: start at what is left of it.
    const QString folder = nearestExistingFolder(lastOpenFolder_);
    Drive1->setDrive(folder);
    Dir1->setPath(folder);
}

void frmBrowse::Dir1_Change() {
    File1->setPath(Dir1->path());
    txtKata->setText(Dir1->path());
}

void frmBrowse::OKButton_Click() {
    // The box's text is passed on as it stands; Dir1_Change fills it with the folder path.
    peers_.setCryptoFileInput(txtKata->text());
    lastOpenFolder_ = Dir1->path();
    unload();
}

} // namespace kavrino::tools
