/*
 * Save As dialog built on BrowseDialog. When the password generator is visible, it saves every
 * entry of the password list, one per line; otherwise it saves the message result. Each folder
 * change fills the path box with that folder and then replaces it with a name proposed by
 * proposeSaveName, checked against nameTaken. OK asks before replacing an existing file, writes
 * the lines, and keeps the dialog open if the write fails.
 */
#include <kavrino/tools/frmBrowse2.h>

#include <kavrino/toolkit/files.h>

#include <QListWidget>

#include <utility>

namespace kavrino::tools {

frmBrowse2::frmBrowse2(toolkit::Services services, DialogPeers& peers, BrowseState& state,
                       std::function<void()> unloadMe, QWidget* parent)
    : BrowseDialog(services, peers, state.saveAs, std::move(unloadMe), QStringLiteral("Save As"),
                   QStringLiteral("Save"), parent) {
    setObjectName(QStringLiteral("frmBrowse2"));
}

void frmBrowse2::formLoad() {
    Drive1->setDrive(QStringLiteral("/"));
}

SaveMode frmBrowse2::mode() const {
    // Evaluated on every call, so the saved content follows whichever window is visible at that
    // moment.
    return peers_.passwordGeneratorVisible() ? SaveMode::PasswordGenerator : SaveMode::CryptoMessage;
}

void frmBrowse2::Dir1_Change() {
    File1->setPath(Dir1->path());
    txtKata->setText(Dir1->path());
    proposeName();
}

void frmBrowse2::proposeName() {
    txtKata->setText(proposeSaveName(txtKata->text(), mode(), nameTaken));
}

void frmBrowse2::OKButton_Click() {
    const QString path = txtKata->text();
    // Any answer other than Yes leaves the dialog open without writing.
    if (toolkit::fileExists(path) &&
        services_.dialogs.msgBox(QStringLiteral("File already exist. Do you want to replace the existing file?"),
                                 toolkit::Buttons::YesNo, toolkit::Icon::Question,
                                 QStringLiteral("Confirmation")) != toolkit::Answer::Yes) {
        return;
    }
    QStringList lines;
    if (mode() == SaveMode::PasswordGenerator) {
        QListWidget& list = peers_.passwordList();
        for (int i = 0; i < list.count(); ++i) {
            // Each row is made current in turn, so the list ends with its last row selected.
            list.setCurrentRow(i);
            lines << list.item(i)->text();
        }
    } else {
        lines << peers_.messageResult();
    }
    // The old file is replaced only once the new one is whole; a failed save keeps the dialog open.
    QString error;
    if (!toolkit::writeTextLines(path, lines, &error)) {
        services_.dialogs.msgBox(QStringLiteral("The file could not be saved: ") + path + QStringLiteral("\n") + error,
                                 toolkit::Buttons::Ok, toolkit::Icon::Critical, QStringLiteral("Save As"));
        return;
    }
    unload();
}

} // namespace kavrino::tools
