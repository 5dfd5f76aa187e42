// Kavrino: starts with the start-up splash, which hands over to the Password Generator; the program ends through
// the exit splash of a tool window's close button, or in order on SIGTERM, SIGHUP or SIGINT.
#include <kavrino/shell/Application.h>
#include <kavrino/shell/Program.h>
#include <kavrino/shell/Wiring.h>
#include <kavrino/toolkit/end_signals.h>
#include <kavrino/toolkit/platform/ini_settings.h>
#include <kavrino/toolkit/platform/qt_desktop.h>
#include <kavrino/toolkit/platform/qt_dialogs.h>
#include <kavrino/toolkit/platform/system_clock.h>
#include <kavrino/toolkit/platform/system_random.h>
#include <kavrino/toolkit/platform/x11_editor.h>
#include <kavrino/toolkit/platform/x11_window_shapes.h>

#include <utility>

int main(int argc, char** argv) {
    kavrino::shell::Application app(argc, argv);
    QApplication::setApplicationName(kavrino::toolkit::appTitle());
    // Only the exit splash ends the program; a tab switch or a closed Options window never does.
    QApplication::setQuitOnLastWindowClosed(false);
    // From here on a logout, kill or Ctrl+C ends the program in order rather than at once; a second one ends it at
    // once, should the first be held up.
    kavrino::toolkit::EndSignals endSignals(kavrino::toolkit::EndSignals::Second::EndsAtOnce);

    kavrino::toolkit::QtDialogs dialogs;
    kavrino::toolkit::SystemClock clock;
    kavrino::toolkit::SystemRandom random;
    kavrino::toolkit::IniSettings settings(kavrino::toolkit::defaultSettingsPath(), &dialogs);
    // A damaged settings file is told now: once the splash is up, the box would open behind the windows.
    settings.check();
    kavrino::toolkit::X11Editor editor;
    kavrino::toolkit::QtDesktop desktop;
    kavrino::toolkit::X11WindowShapes windowShapes;
    const kavrino::toolkit::Services services{dialogs, clock, random, settings, editor, desktop, windowShapes};

    kavrino::shell::Program program(services);
    kavrino::shell::ToolPeers peers(program);
    kavrino::shell::Program::Windows windows = kavrino::shell::programWindows(program, peers, services);
    kavrino::shell::watchFileRuns(windows, endSignals);
    program.setWindows(std::move(windows));
    QObject::connect(&endSignals, &kavrino::toolkit::EndSignals::received, &program,
                     [&program] { program.endInOrder(); });
    kavrino::shell::trapErrors("start-up", [&] { program.start(); });
    return QApplication::exec();
}
