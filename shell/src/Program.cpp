#include <kavrino/shell/Program.h>

#include <kavrino/shell/Banner.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/ToolLook.h>

namespace kavrino::shell {

namespace {

// Any window the factory gives gets the tool frame, centred.
void shapeToolWindow(toolkit::Form& window) {
    tools::setToolFrame(window);
    window.centreOnScreen();
}

std::unique_ptr<toolkit::Form> make(const Program::WindowFactory& factory) {
    return factory ? factory() : nullptr;
}

} // namespace

Program::Program(toolkit::Services services)
    : services_(services), options_([this] { return std::make_unique<frmOptions>(services_.settings, *this); }),
      saveAs_([this] { return make(windows_.saveAs); }), openFile_([this] { return make(windows_.openFile); }),
      startSplash_([this] { return make(windows_.startSplash); }),
      exitSplash_([this] { return make(windows_.exitSplash); }) {
    for (int k = 0; k < ToolCount; ++k) {
        tools_[k] = std::make_unique<toolkit::FormInstance<toolkit::Form>>([this, k] { return loadTool(k); });
    }
}

Program::~Program() = default;

void Program::setWindows(Windows windows) {
    windows_ = std::move(windows);
}

std::unique_ptr<toolkit::Form> Program::loadTool(int toolIndex) {
    std::unique_ptr<toolkit::Form> window = make(windows_.tools[toolIndex]);
    if (!window) {
        window = std::make_unique<toolkit::Form>();
    }
    shapeToolWindow(*window);
    // The window's class name as its X11 role, so that tools outside can tell the four alike captioned apart.
    const QString className = QString::fromLatin1(window->metaObject()->className());
    window->setWindowRole(className.section(QStringLiteral("::"), -1));
    new ToolChrome(*window, toolIndex, *this);
    new Banner(*window, toolIndex);
    if (windows_.loaded[toolIndex]) {
        windows_.loaded[toolIndex](*window);
    }
    return window;
}

void Program::showModeless(QWidget& window) {
    if (window.isMinimized()) {
        window.showNormal();
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void Program::start() {
    if (windows_.startSplash) {
        toolkit::Form& splash = startSplash_.get();
        showModeless(splash);
        return;
    }
    showFormUtama();
}

toolkit::Form& Program::toolWindow(int toolIndex) {
    return tools_.at(toolIndex)->get();
}

toolkit::Form* Program::loadedTool(int toolIndex) const {
    return tools_.at(toolIndex)->loaded();
}
frmOptions* Program::loadedOptions() const {
    return options_.loaded();
}
toolkit::Form* Program::loadedSaveAs() const {
    return saveAs_.loaded();
}
toolkit::Form* Program::loadedOpenFile() const {
    return openFile_.loaded();
}
toolkit::Form* Program::loadedStartSplash() const {
    return startSplash_.loaded();
}
toolkit::Form* Program::loadedExitSplash() const {
    return exitSplash_.loaded();
}

void Program::showFormUtama() {
    showModeless(toolWindow(0));
}

void Program::unloadSplash() {
    startSplash_.unload();
}

void Program::showTool(int toolIndex) {
    showModeless(toolWindow(toolIndex));
}

void Program::closeTool(int toolIndex) {
    tools_.at(toolIndex)->unload();
    // The process ends with the exit splash: a group key typed into an open Options window is kept all the same.
    if (frmOptions* options = options_.loaded()) {
        options->storeGroupKey();
    }
    if (!windows_.exitSplash) {
        services_.desktop.quit();
        return;
    }
    showModeless(exitSplash_.get());
}

void Program::endInOrder() {
    if (ending_) {
        return;
    }
    ending_ = true;
    // Nobody may be there to answer a box: a failure on the way out is written to standard error instead.
    services_.dialogs.endWithoutBoxes();
    if (frmOptions* options = options_.loaded()) {
        options->storeGroupKey();
    }
    // The process may end only once the run has removed what it was writing.
    auto* files = qobject_cast<tools::FormFiles*>(loadedTool(2));
    if (files && files->isRunning()) {
        connect(files, &tools::FormFiles::runEnded, this, [this] { services_.desktop.quit(); });
        files->haltForExit();
        return;
    }
    services_.desktop.quit();
}

void Program::showOptions() {
    const bool fresh = !options_.isLoaded();
    frmOptions& options = options_.get();
    if (fresh) {
        connect(&options, &frmOptions::closed, this, [this] { options_.unload(); });
        options.centreOnScreen();
    }
    showModeless(options);
}

void Program::applySkin(int skin) {
    if (windows_.applySkin) {
        windows_.applySkin(skin);
        return;
    }
    // The index is the Skin number's: Random and anything else name no skin.
    if (const std::optional<Skin> chosen = skinOf(static_cast<tools::SkinNumber>(skin))) {
        ApplySkin(*chosen, *this, regions_);
    }
}

void Program::refreshTool(int toolIndex) {
    toolWindow(toolIndex).update();
}

void Program::showSaveAs() {
    if (windows_.saveAs) {
        showDialog(saveAs_);
    }
}

void Program::unloadSaveAs() {
    saveAs_.unload();
}

void Program::unloadOpenFile() {
    openFile_.unload();
}

void Program::showOpenFile() {
    if (windows_.openFile) {
        showDialog(openFile_);
    }
}

void Program::showDialog(toolkit::FormInstance<toolkit::Form>& dialog) {
    // A dialog opens over the tool windows, wherever a window manager would have put it.
    const bool fresh = !dialog.isLoaded();
    toolkit::Form& window = dialog.get();
    if (fresh) {
        window.centreOnScreen();
    }
    showModeless(window);
}

} // namespace kavrino::shell
