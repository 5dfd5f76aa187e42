/*
 * Helpers for tests that drive a program from outside over an X display. They find windows by
 * walking the window tree, read their properties, fake pointer and key input through XTEST, ask
 * the window manager to activate a window, and run child processes such as Xvfb and openbox. The
 * server and other clients change state on their own, so callers poll with waitFor. A Child keeps
 * its forked pid and wait status; the destructor calls stop, so a started process never outlives
 * its Child.
 */
#include <gtest/gtest.h>

#include "program_support.h"

#include "../../../toolkit/platform/src/xlib_property.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavrino::programtest {

using toolkit::x11::WindowProperty;
using toolkit::x11::WindowTree;

// Installed as the Xlib error handler, it swallows every error, so a request about a window that
// has just gone does not end the test process.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

bool waitFor(const std::function<bool()>& check, std::chrono::milliseconds limit, std::chrono::milliseconds poll) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (check()) {
            return true;
        }
        std::this_thread::sleep_for(poll);
    }
    // One last check after the deadline counts a condition that came true during the final sleep;
    // with a zero limit the check runs exactly once.
    return check();
}

std::string textProperty(Display* display, Window window, const char* name, Atom type) {
    // Passing False interns the atom, creating it when the server does not know the name yet.
    return WindowProperty(display, window, XInternAtom(display, name, False), type, 1024).text();
}

long pidOf(Display* display, Window window) {
    const WindowProperty pid(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 1);
    // A missing property, or one with any other number of items, gives -1.
    return pid.items().size() == 1 ? static_cast<long>(pid.items()[0]) : -1;
}

std::string role(Display* display, Window window) {
    return textProperty(display, window, "WM_WINDOW_ROLE", AnyPropertyType);
}

std::vector<Window> shownWindows(Display* display, const std::string& title, long pid) {
    // regex_search matches anywhere in the name, so a title needs anchors, as kToolTitle has, to
    // match only whole names.
    const std::regex pattern(title);
    std::vector<Window> found;
    std::vector<Window> pending{DefaultRootWindow(display)};
    // Depth-first walk with an explicit stack; only viewable windows are descended into, so
    // nothing under an unmapped window is found.
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        const WindowTree tree(display, window);
        for (const Window child : tree.children()) {
            XWindowAttributes attributes{};
            // A failed query returns 0, for instance for a window that vanished after the tree was
            // read, and that child is skipped.
            if (XGetWindowAttributes(display, child, &attributes) == 0 || attributes.map_state != IsViewable) {
                continue;
            }
            pending.push_back(child);
            std::string name = textProperty(display, child, "_NET_WM_NAME", AnyPropertyType);
            if (name.empty()) {
                name = textProperty(display, child, "WM_NAME", AnyPropertyType);
            }
            // With a pid given, windows that set no _NET_WM_PID never match, since pidOf returns
            // -1 for them.
            if (!name.empty() && std::regex_search(name, pattern) && (pid == -1 || pidOf(display, child) == pid)) {
                found.push_back(child);
            }
        }
    }
    return found;
}

bool toolShown(Display* display, long pid, const std::string& name) {
    const std::vector<Window> windows = shownWindows(display, kToolTitle, pid);
    // Two matching windows fail too, even if one of them has the named role.
    return windows.size() == 1 && role(display, windows.front()) == name;
}

Geometry geometryOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        // A window that cannot be queried gives an all-zero geometry.
        return {};
    }
    Geometry geometry{attributes.x, attributes.y, attributes.width, attributes.height};
    const WindowTree tree(display, window);
    // Under a frame the attributes say where the window is in the frame.
    if (!tree.exists() || tree.parent() != attributes.root) {
        Window child = 0;
        // Translating the window's own origin to the root gives its screen position; the width and
        // height still come from the attributes.
        XTranslateCoordinates(display, window, attributes.root, 0, 0, &geometry.x, &geometry.y, &child);
    }
    return geometry;
}

void moveWindow(Display* display, Window window, int x, int y) {
    XMoveWindow(display, window, x, y);
    // The flush sends the request but does not wait; the window manager may still place the window
    // differently.
    XFlush(display);
}

bool hasXTest(Display* display) {
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
}

void movePointer(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XFlush(display);
}

void clickAt(Display* display, int x, int y, int button, std::chrono::milliseconds pause,
             std::chrono::milliseconds settle) {
    // Coming from 3 pixels to the left makes a real motion even when the pointer already rests on
    // the target: a click at (100, 50) first moves to (97, 50).
    movePointer(display, x - 3, y);
    std::this_thread::sleep_for(pause);
    movePointer(display, x, y);
    std::this_thread::sleep_for(pause);
    // Press and release are separated by `pause`, so the program sees two distinct events.
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XFlush(display);
    std::this_thread::sleep_for(pause);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(display);
    std::this_thread::sleep_for(settle);
}

namespace {

// A keycode that produces a keysym, and whether Shift must be held for it.
struct Key {
    KeyCode code = 0;
    bool shifted = false;
};

// The key and level that give the keysym on the server's keyboard map; code 0 when it has none.
Key keyFor(Display* display, KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code == 0) {
        return {};
    }
    // Any level other than the plain one is taken to need Shift: where 'A' shares a key with 'a',
    // the key's level-0 keysym is 'a', so shifted is true.
    return {code, XkbKeycodeToKeysym(display, code, 0, 0) != sym};
}

void sendKey(Display* display, KeyCode code, bool down, std::chrono::microseconds delay) {
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
    // Half the delay after each event, so a press and its release together take the full delay.
    std::this_thread::sleep_for(delay / 2);
}

} // namespace

void typeText(Display* display, const std::string& text, std::chrono::microseconds delay) {
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (const char c : text) {
        // Printable ASCII characters are their own keysyms.
        const KeySym sym = c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c));
        const Key key = keyFor(display, sym);
        if (key.code == 0) {
            // A character without a key fails the test without stopping it; the remaining
            // characters are still typed.
            ADD_FAILURE() << "no key types '" << c << "'";
            continue;
        }
        if (key.shifted) {
            sendKey(display, shift, true, delay);
        }
        sendKey(display, key.code, true, delay);
        sendKey(display, key.code, false, delay);
        if (key.shifted) {
            sendKey(display, shift, false, delay);
        }
    }
}

void pressKeys(Display* display, const std::string& combination, std::chrono::microseconds delay) {
    static const std::map<std::string, std::string> aliases = {
        {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}, {"super", "Super_L"}};
    std::vector<KeyCode> codes;
    std::size_t start = 0;
    // Using <= also takes the part after the last '+': for "ctrl+a", "ctrl" ends at 4 and becomes
    // Control_L, start moves to 5, then "a" ends at the string's size 6, and start 7 ends the
    // loop.
    while (start <= combination.size()) {
        const std::size_t end = std::min(combination.find('+', start), combination.size());
        std::string name = combination.substr(start, end - start);
        if (const auto alias = aliases.find(name); alias != aliases.end()) {
            name = alias->second;
        }
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
        // All names are resolved before any key goes down, so a bad name fails without leaving
        // keys held.
        if (code == 0) {
            ADD_FAILURE() << "no key \"" << name << "\"";
            return;
        }
        codes.push_back(code);
        start = end + 1;
    }
    for (const KeyCode code : codes) {
        sendKey(display, code, true, delay);
    }
    // Releasing in reverse lets the modifiers go last, as with a real keyboard.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        sendKey(display, *it, false, delay);
    }
}

bool activateWindow(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = active;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager: the window manager obeys at once
    event.xclient.data.l[1] = CurrentTime;
    // Requests to the window manager go to the root window with the substructure masks, as EWMH
    // prescribes.
    XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(display);
    // The request is only granted once the root's _NET_ACTIVE_WINDOW names this window; it is
    // polled every 30 ms for up to 15 s.
    return waitFor(
        [&] {
            const WindowProperty now(display, root, active, XA_WINDOW, 1);
            return now.items().size() == 1 && now.items()[0] == window;
        },
        std::chrono::seconds(15), std::chrono::milliseconds(30));
}

bool Child::start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                  const std::string& workingDir, int keepFd) {
    // Made before the fork: the child of a process with threads may only call what is safe after a fork.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execvp needs the argument list to end with a null pointer.
    args.push_back(nullptr);
    pid_ = fork();
    // After a failed fork pid_ is negative, so ended and stop do nothing.
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        // Nothing is left behind when the test itself goes down.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // These entries override inherited variables of the same name; the rest of the environment
        // is inherited.
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) {
            // Status 126 for a bad directory and 127 for a failed exec let status() tell the two
            // apart.
            _exit(126);
        }
        if (keepFd < 0) {
            // Without keepFd the child's stdout goes to /dev/null; stderr is left as it is.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
        }
        execvp(args[0], args.data());
        _exit(127);
    }
    // Marking it running makes stop reap it later.
    ended_ = false;
    return true;
}

bool Child::ended() {
    // Non-blocking; once the child is reaped, later calls do not wait on the pid again and status_
    // keeps its exit status.
    if (pid_ > 0 && !ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
    }
    return ended_;
}

void Child::stop() {
    if (pid_ > 0 && !ended()) {
        // With no grace the process is killed at once; otherwise it gets SIGTERM and is polled
        // every 25 ms for up to grace_.
        if (grace_.count() > 0) {
            kill(pid_, SIGTERM);
        }
        if (grace_.count() <= 0 || !waitFor([this] { return ended(); }, grace_, std::chrono::milliseconds(25))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
        // Marking it ended makes a second stop, such as the one in the destructor, do nothing.
        ended_ = true;
    }
}

void startXvfb(Child& server, const std::string& screen, const std::vector<std::string>& options,
               std::string& displayName) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // With -displayfd, Xvfb writes its display number and a newline to that descriptor once it is
    // ready.
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"-nolisten", "tcp"});
    ASSERT_TRUE(server.start(argv, {}, {}, ready[1]));
    // Closing the parent's write end makes the read hit end-of-file, not block, when Xvfb dies
    // before writing.
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    // A written "1" gives the name ":1".
    displayName = ":" + number;
}

void startOpenbox(Child& windowManager, Display* display, const std::string& displayName,
                  const std::string& configHome) {
    ASSERT_TRUE(
        windowManager.start({"openbox", "--sm-disable"}, {{"DISPLAY", displayName}, {"XDG_CONFIG_HOME", configHome}}));
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // The window manager sets _NET_SUPPORTING_WM_CHECK on the root once it manages the screen;
    // display must be open on the same server.
    ASSERT_TRUE(waitFor(
        [&] { return WindowProperty(display, DefaultRootWindow(display), check, XA_WINDOW, 1).items().size() == 1; },
        std::chrono::seconds(20), std::chrono::milliseconds(20)))
        << "the window manager did not come up";
}

} // namespace kavrino::programtest
