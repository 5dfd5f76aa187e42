// What Save As (frmBrowse2) and Open File (frmBrowse) share: the drive, folder and file lists, the path box,
// the two buttons and the file list's Copy / Paste / Rename / Delete menu.
#pragma once

#include <kavrino/tools/BrowseRules.h>
#include <kavrino/tools/Links.h>

#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/filelists.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace kavrino::tools {

class BrowseDialog : public toolkit::Form {
    Q_OBJECT
public:
    // unloadMe asks the dialog's owner to unload it (the program's single instance of the dialog).
    BrowseDialog(toolkit::Services services, DialogPeers& peers, CopyMemory& copy, std::function<void()> unloadMe,
                 const QString& caption, const QString& okCaption, QWidget* parent = nullptr);

    QLabel* Label1;
    toolkit::DriveList* Drive1;
    toolkit::DirList* Dir1;
    QLabel* Label2;
    toolkit::FileList* File1;
    toolkit::TextBox* txtKata;
    QPushButton* OKButton;
    QPushButton* Command1;
    QMenu* mnPopup;
    QAction* mnCopy;
    QAction* mnPaste;
    QAction* sparator;
    QAction* mnRename;
    QAction* mnDelete;

protected:
    void Drive1_Change();
    virtual void Dir1_Change() = 0;
    void File1_Click();
    void File1_MouseUp(Qt::MouseButton button, QPoint globalPos);
    virtual void OKButton_Click() = 0;
    void Command1_Click();
    void mnCopy_Click();
    void mnPaste_Click();
    void mnRename_Click();
    void mnDelete_Click();

    void unload();
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    toolkit::Services services_;
    DialogPeers& peers_;
    CopyMemory& copy_;

private:
    std::function<void()> unloadMe_;
};

} // namespace kavrino::tools
