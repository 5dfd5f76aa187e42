// What the tests that drive the real program from outside share: finding its windows, reading their properties,
// waiting, clicking and typing. Plain Xlib and XTEST, no Qt: X11's macros and Qt's names do not mix.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kavrino::programtest {

// The title of every tool window.
inline constexpr const char* kToolTitle = "^Kavrino 1\\.0$";

// Windows come and go while a test looks at them: an error about one that just went is no failure.
int ignoreXErrors(Display*, XErrorEvent*);

// Polls every `poll` until check() holds or the time is up.
bool waitFor(const std::function<bool()>& check, std::chrono::milliseconds limit, std::chrono::milliseconds poll);

// A text property of a window, "" when it has none.
std::string textProperty(Display* display, Window window, const char* name, Atom type);
// The process that owns the window (_NET_WM_PID), -1 when it does not say.
long pidOf(Display* display, Window window);
// WM_WINDOW_ROLE: which window class a tool window is.
std::string role(Display* display, Window window);

// The shown windows with this title (a regular expression) anywhere under the root, of the given process unless
// pid is -1. Windows come and go while it looks: one that went is passed over.
std::vector<Window> shownWindows(Display* display, const std::string& title, long pid);

// Whether the process shows exactly one tool window and it is the named one.
bool toolShown(Display* display, long pid, const std::string& name);

// Where a window's inside is on the screen, and its size.
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
Geometry geometryOf(Display* display, Window window);
void moveWindow(Display* display, Window window, int x, int y);

// The pointer and the keyboard, driven through XTEST as a person would; hasXTest tells whether the server offers it.
bool hasXTest(Display* display);
void movePointer(Display* display, int x, int y);
// Moves onto the point through a neighbour, so that the window sees the pointer move, then clicks; `pause`
// between the steps, `settle` after the click.
void clickAt(Display* display, int x, int y, int button, std::chrono::milliseconds pause,
             std::chrono::milliseconds settle);
// Types printable ASCII and line breaks into the focused window, `delay` for each key.
void typeText(Display* display, const std::string& text, std::chrono::microseconds delay);
// Presses keys together, named as X names their keysyms and joined by "+" ("ctrl+a", "shift+Insert", "alt+F4",
// "Return"), and lets them go in the reverse order.
void pressKeys(Display* display, const std::string& combination, std::chrono::microseconds delay);

// Asks the window manager to make the window the active one and waits until it is.
bool activateWindow(Display* display, Window window);

// A child process, ended when the test is done with it: at once, or asked first and given `grace` to go.
class Child {
public:
    explicit Child(std::chrono::milliseconds grace = std::chrono::milliseconds(0)) : grace_(grace) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Runs argv with the extra environment, in workingDir unless it is empty; keepFd stays open in the child.
    bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& workingDir = {}, int keepFd = -1);
    pid_t pid() const { return pid_; }
    // True once the process has ended; its status is then kept.
    bool ended();
    int status() const { return status_; }
    void stop();

private:
    std::chrono::milliseconds grace_;
    pid_t pid_ = -1;
    bool ended_ = true;
    int status_ = 0;
};

// Starts an X server of its own on `server` (Xvfb, the screen "WxHxD", extra options after it) and gives its name.
// Fails the test (fatally) when it does not come up.
void startXvfb(Child& server, const std::string& screen, const std::vector<std::string>& options,
               std::string& displayName);

// Starts openbox on the display, its settings under configHome, and waits until it manages the screen.
void startOpenbox(Child& windowManager, Display* display, const std::string& displayName,
                  const std::string& configHome);

} // namespace kavrino::programtest
