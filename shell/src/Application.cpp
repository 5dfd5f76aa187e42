/*
 * Keeps an exception from any event handler out of the Qt event loop: notify runs the usual
 * dispatch through trapErrors, which logs it with qWarning and returns false, and each such
 * failure is counted.
 */
#include <kavrino/shell/Application.h>

#include <QtGlobal>

#include <exception>

namespace kavrino::shell {

bool trapErrors(const char* where, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        qWarning("Kavrino: %s: %s", where, error.what());
    } catch (...) {
        qWarning("Kavrino: %s: unknown error", where);
    }
    return false;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Stays false if the handler throws, so the event counts as unhandled.
    bool handled = false;
    const bool ok = trapErrors("event handler", [&] { handled = QApplication::notify(receiver, event); });
    if (!ok) {
        ++trapped_;
    }
    return handled;
}

} // namespace kavrino::shell
