// The program: the one instance of every window, the chrome and the banner on each tool window, the switches
// between the tools, the Options window and the way out through the exit splash.
#pragma once

#include <kavrino/shell/ToolChrome.h>
#include <kavrino/shell/frmOptions.h>
#include <kavrino/shell/regions.h>
#include <kavrino/shell/skin_regions.h>
#include <kavrino/shell/skins.h>
#include <kavrino/shell/splash.h>
#include <kavrino/toolkit/form.h>
#include <kavrino/toolkit/services.h>
#include <kavrino/tools/Links.h>

#include <QObject>

#include <array>
#include <functional>
#include <memory>

namespace kavrino::shell {

class Program : public QObject,
                public ChromeActions,
                public OptionsActions,
                public tools::Navigator,
                public ToolWindows,
                public SplashHost {
    Q_OBJECT
public:
    using WindowFactory = std::function<std::unique_ptr<toolkit::Form>()>;

    // How the program makes its windows. The program gives each tool window its chrome and banner when it
    // loads it; a window left empty is not there, and showing it does nothing.
    struct Windows {
        std::array<WindowFactory, ToolCount> tools; // FormUtama, FormMessage, FormFiles, FormEncryption
        WindowFactory saveAs;                       // frmBrowse2
        WindowFactory openFile;                     // frmBrowse
        WindowFactory startSplash;                  // Splash
        WindowFactory exitSplash;                   // Splash2
        // Run on each tool window right after the program gave it its chrome and banner.
        std::array<std::function<void(toolkit::Form&)>, ToolCount> loaded;
        // Gives the four tool windows a skin; ApplySkin when left empty.
        std::function<void(int skin)> applySkin;
    };

    explicit Program(toolkit::Services services);
    ~Program() override;

    // Set once, before start().
    void setWindows(Windows windows);

    // Begins with the start-up splash, or shows the Password Generator when there is none.
    void start();

    // The tool window of that index, loaded (hidden) first if needed.
    toolkit::Form& toolWindow(int toolIndex) override;
    // The region builders the skins use.
    SkinRegions& regions() { return regions_; }
    toolkit::Form* loadedTool(int toolIndex) const;
    frmOptions* loadedOptions() const;
    toolkit::Form* loadedSaveAs() const;
    toolkit::Form* loadedOpenFile() const;
    toolkit::Form* loadedStartSplash() const;
    toolkit::Form* loadedExitSplash() const;

    // Ends the program in order, as on SIGTERM: a file run under way stops and cleans up as a Halt does, an open
    // Options window stores its group key as its close button does, then the process ends (no exit splash). From
    // here on no box is shown: a failure (a settings write) is written to standard error.
    void endInOrder();

    // The start-up splash hands over: shows the Password Generator, then lets the splash go.
    void showFormUtama() override;
    void unloadSplash() override;

    // ChromeActions
    void showTool(int toolIndex) override;
    void closeTool(int toolIndex) override;
    void showOptions() override;

    // OptionsActions
    void applySkin(int skin) override;
    void refreshTool(int toolIndex) override;

    // Navigator
    void showSaveAs() override;
    void showOpenFile() override;
    // The file dialogs ask for this when they close.
    void unloadSaveAs();
    void unloadOpenFile();

private:
    std::unique_ptr<toolkit::Form> loadTool(int toolIndex);
    static void showModeless(QWidget& window);
    static void showDialog(toolkit::FormInstance<toolkit::Form>& dialog);

    toolkit::Services services_;
    QtRegions regionApi_{services_.windowShapes};
    SkinRegions regions_{regionApi_};
    Windows windows_;
    std::array<std::unique_ptr<toolkit::FormInstance<toolkit::Form>>, ToolCount> tools_;
    toolkit::FormInstance<frmOptions> options_;
    toolkit::FormInstance<toolkit::Form> saveAs_;
    toolkit::FormInstance<toolkit::Form> openFile_;
    toolkit::FormInstance<toolkit::Form> startSplash_;
    toolkit::FormInstance<toolkit::Form> exitSplash_;
    bool ending_ = false;
};

} // namespace kavrino::shell
