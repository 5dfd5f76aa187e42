// The Options window: the skin, the message group key and the two Crypto File choices. Each choice is stored
// when it is clicked, a skin is applied at once, and the typed group key is stored when the window closes.
#pragma once

#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>

#include <QGroupBox>

namespace kavrino::shell {

// What the Options window asks of the program.
class OptionsActions {
public:
    virtual ~OptionsActions() = default;
    // Gives the four tool windows the skin's pictures and regions (0 Tidewater, 1 Lattice, 2 Obsidian).
    virtual void applySkin(int skin) = 0;
    // Repaints the tool window of that index, loading it hidden first if needed.
    virtual void refreshTool(int toolIndex) = 0;
};

class frmOptions : public toolkit::Form {
    Q_OBJECT
public:
    frmOptions(toolkit::SettingsStore& settings, OptionsActions& actions, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    toolkit::OptionArray optMessage;
    toolkit::OptionArray optSkin;
    toolkit::OptionArray optFile;
    toolkit::OptionArray optFolder;
    toolkit::TextBox* txtPublickey = nullptr;

    void Form_Load();
    void Form_Unload();
    void optSkin_Click(int index);
    void optMessage_Click(int index);
    void optFile_Click(int index);
    void optFolder_Click(int index);

    // Stores the typed group key if it differs from the stored one; what closing the window does.
    void storeGroupKey();

    void formLoad() override { Form_Load(); }
    void formUnload() override { Form_Unload(); }

signals:
    // The user closed the window: the program unloads it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setKeyBoxColour(QPalette::ColorRole role);

    toolkit::SettingsStore& settings_;
    OptionsActions& actions_;
};

} // namespace kavrino::shell
