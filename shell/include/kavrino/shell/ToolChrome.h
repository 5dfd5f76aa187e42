// The tab strip and the three title-bar picture buttons that every tool window carries, one implementation
// for all four windows, parameterised by the window's tool index.
#pragma once

#include <kavrino/shell/skins.h>
#include <kavrino/toolkit/controls.h>
#include <kavrino/toolkit/form.h>

#include <QObject>

#include <array>

namespace kavrino::shell {

// What the chrome asks of the program; the chrome itself only shows and hides its own images.
class ChromeActions {
public:
    virtual ~ChromeActions() = default;
    // Shows the tool window of that index modeless, loading it first if needed.
    virtual void showTool(int toolIndex) = 0;
    // Unloads the tool window of that index, then loads and shows the exit splash.
    virtual void closeTool(int toolIndex) = 0;
    // Loads the one Options window if needed and shows it modeless.
    virtual void showOptions() = 0;
};

class ToolChrome : public QObject {
    Q_OBJECT
public:
    // Creates the chrome's picture boxes as children of the window, in their resting state.
    ToolChrome(toolkit::Form& window, int toolIndex, ChromeActions& actions);

    int toolIndex() const { return toolIndex_; }

    // Index t: the highlighted tab of tool t; index t + 4: its normal tab.
    std::array<toolkit::PictureBox*, 8> Picture1{};
    // Index 0: hover image; index 1: normal image.
    std::array<toolkit::PictureBox*, 2> pctOptions{};
    std::array<toolkit::PictureBox*, 2> pctMinim{};
    std::array<toolkit::PictureBox*, 2> pctClose{};

    void Form_MouseMove();
    void Picture1_MouseMove(int index);
    void Picture1_MouseDown(int index);
    void Picture1_MouseUp(int index);
    void pctOptions_MouseMove();
    void pctMinim_MouseMove();
    void pctClose_MouseMove();
    void pctOptions_MouseUp();
    void pctMinim_MouseUp();
    void pctClose_MouseUp();

    // The window that carries this chrome, or nullptr.
    static ToolChrome* of(const QWidget& window);

protected:
    // A close from outside (the taskbar, a window manager) goes the way of the close button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    toolkit::Form& window_;
    int toolIndex_;
    ChromeActions& actions_;
};

} // namespace kavrino::shell
