// "Save As": writes the Password Generator's list or the Crypto Message result into a numbered text file.
#pragma once

#include <kavrino/tools/BrowseDialog.h>

namespace kavrino::tools {

class frmBrowse2 : public BrowseDialog {
    Q_OBJECT
public:
    frmBrowse2(toolkit::Services services, DialogPeers& peers, BrowseState& state, std::function<void()> unloadMe,
               QWidget* parent = nullptr);

    void formLoad() override;

    // The mode follows whether the Password Generator window is visible now.
    SaveMode mode() const;

protected:
    void Dir1_Change() override;
    void OKButton_Click() override;

private:
    void proposeName();
};

} // namespace kavrino::tools
