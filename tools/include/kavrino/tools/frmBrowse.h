// "Open File": picks the Crypto File window's input file.
#pragma once

#include <kavrino/tools/BrowseDialog.h>

namespace kavrino::tools {

class frmBrowse : public BrowseDialog {
    Q_OBJECT
public:
    frmBrowse(toolkit::Services services, DialogPeers& peers, BrowseState& state, std::function<void()> unloadMe,
              QWidget* parent = nullptr);

    void formLoad() override;

protected:
    void Dir1_Change() override;
    void OKButton_Click() override;

private:
    QString& lastOpenFolder_;
};

} // namespace kavrino::tools
