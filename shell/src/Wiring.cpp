/*
 * Fills the Program::Windows table that Program uses to make each window: the four tools by index,
 * each given its design picture, the two browse dialogs and the two splashes, plus load hooks that
 * set a few control colours. ToolPeers lets tools reach one another through Program, casting the
 * tool at a fixed index to its class. watchFileRuns wraps tool 2's load hook so that EndSignals
 * holds the output of a running file job until the run ends.
 */
#include <kavrino/shell/Wiring.h>

#include <kavrino/shell/skins.h>
#include <kavrino/shell/splash.h>
#include <kavrino/toolkit/pictures.h>
#include <kavrino/tools/FormEncryption.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/FormMessage.h>
#include <kavrino/tools/FormUtama.h>
#include <kavrino/tools/ToolLook.h>
#include <kavrino/tools/frmBrowse.h>
#include <kavrino/tools/frmBrowse2.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>

#include <stdexcept>

namespace kavrino::shell {

namespace {

// A back colour in the toolkit's &H00BBGGRR notation.
void setBackColour(QWidget* control, unsigned bgr) {
    // The low byte is red and the third byte blue: 0x9A gives QColor(154, 0, 0).
    tools::setBackColor(control, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
}

template <class W> W& loadedAs(Program& program, int toolIndex) {
    // toolWindow creates the tool if it was never opened. The cast fails when the factory for that
    // index made another class, or made none and left a plain Form.
    auto* window = qobject_cast<W*>(&program.toolWindow(toolIndex));
    if (!window) {
        throw std::logic_error("a tool window is not of its class");
    }
    return *window;
}

// A tool window's own picture, shown when no skin is applied: the Tidewater background, on which its white
// captions are meant to be read.
template <class W> std::unique_ptr<W> withDesignPicture(std::unique_ptr<W> window, int toolIndex) {
    window->setPicture(toolkit::pictureFor(skinPicturePath(Skin::Tidewater, toolIndex), *window));
    return window;
}

} // namespace

void setLoadColours(tools::FormUtama& window) {
    setBackColour((*window.PassCheck)[1], 0x60);
    setBackColour((*window.PassCheck)[2], 0x70);
    setBackColour((*window.OptType)[1], 0x9A);
}

void setLoadColours(tools::FormFiles& window) {
    setBackColour(window.Frame2, 0xA0);
    setBackColour((*window.OptType)[0], 0xA0);
    setBackColour((*window.OptType)[1], 0xA0);
}

void setLoadColours(tools::FormEncryption& window) {
    setBackColour((*window.OptType)[2], 0x90);
    setBackColour((*window.OptType)[3], 0xA0);
}

bool ToolPeers::passwordGeneratorVisible() {
    const toolkit::Form* window = program_.loadedTool(0);
    // Asks without loading: a tool never opened counts as hidden, whereas toolWindow would create
    // it.
    return window && window->isVisible();
}

QListWidget& ToolPeers::passwordList() {
    return *loadedAs<tools::FormUtama>(program_, 0).List1;
}

QString ToolPeers::messageResult() {
    return loadedAs<tools::FormMessage>(program_, 1).txtResult->text();
}

void ToolPeers::setCryptoFileInput(const QString& path) {
    loadedAs<tools::FormFiles>(program_, 2).txtInput->setText(path);
}

Program::Windows programWindows(Program& program, ToolPeers& peers, const toolkit::Services& services) {
    Program::Windows windows;
    // program is captured by reference, so it must outlive the table that holds these factories.
    windows.tools[0] = [&program, services] {
        return withDesignPicture(std::make_unique<tools::FormUtama>(services, program), 0);
    };
    windows.tools[1] = [&program, services] {
        return withDesignPicture(std::make_unique<tools::FormMessage>(services, program), 1);
    };
    windows.tools[2] = [&program, services] {
        return withDesignPicture(std::make_unique<tools::FormFiles>(services, program), 2);
    };
    // Tool 3 gets no Program, and tool 1 has no load hook.
    windows.tools[3] = [services] { return withDesignPicture(std::make_unique<tools::FormEncryption>(services), 3); };
    windows.loaded[0] = [](toolkit::Form& window) { setLoadColours(static_cast<tools::FormUtama&>(window)); };
    windows.loaded[2] = [](toolkit::Form& window) { setLoadColours(static_cast<tools::FormFiles&>(window)); };
    windows.loaded[3] = [](toolkit::Form& window) { setLoadColours(static_cast<tools::FormEncryption&>(window)); };
    // Each browse dialog gets a callback that unloads it from Program, so the next show builds a
    // fresh one.
    windows.saveAs = [&program, &peers, services] {
        return std::make_unique<tools::frmBrowse2>(services, peers, peers.browse,
                                                   [&program] { program.unloadSaveAs(); });
    };
    windows.openFile = [&program, &peers, services] {
        return std::make_unique<tools::frmBrowse>(services, peers, peers.browse,
                                                  [&program] { program.unloadOpenFile(); });
    };
    windows.startSplash = [&program, services] {
        return std::make_unique<Splash>(services, program, program.regions(), program);
    };
    windows.exitSplash = [services] { return std::make_unique<Splash2>(services); };
    return windows;
}

void watchFileRuns(Program::Windows& windows, toolkit::EndSignals& endSignals) {
    // Keeps the earlier hook and runs it first, so setLoadColours still applies; this must run
    // after programWindows has filled the table.
    windows.loaded[2] = [before = std::move(windows.loaded[2]), &endSignals](toolkit::Form& window) {
        if (before) {
            before(window);
        }
        auto* files = qobject_cast<tools::FormFiles*>(&window);
        if (!files) {
            return;
        }
        QObject::connect(files, &tools::FormFiles::runStarted, &endSignals, [&endSignals](const QString& output) {
            // QFile::encodeName gives the path in local file-system bytes; runEnded sets an empty
            // value.
            endSignals.setRunOutput(QFile::encodeName(output).toStdString());
        });
        QObject::connect(files, &tools::FormFiles::runEnded, &endSignals,
                         [&endSignals] { endSignals.setRunOutput({}); });
    };
}

} // namespace kavrino::shell
