#include <gtest/gtest.h>

#include "program_support.h"

#include <X11/Xatom.h>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavrino::programtest {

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
    return check();
}

std::string textProperty(Display* display, Window window, const char* name, Atom type) {
    const Atom property = XInternAtom(display, name, False);
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &items, &left, &data) ==
            Success &&
        data) {
        if (format == 8) {
            value.assign(reinterpret_cast<char*>(data), items);
        }
        XFree(data);
    }
    return value;
}

long pidOf(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &actual, &format, &items, &left,
                           &data) == Success &&
        data) {
        if (format == 32 && items == 1) {
            pid = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    return pid;
}

std::string role(Display* display, Window window) {
    return textProperty(display, window, "WM_WINDOW_ROLE", AnyPropertyType);
}

std::vector<Window> shownWindows(Display* display, const std::string& title, long pid) {
    const std::regex pattern(title);
    std::vector<Window> found;
    std::vector<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
            continue;
        }
        for (unsigned int i = 0; i < count; ++i) {
            const Window child = children[i];
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, child, &attributes) == 0 || attributes.map_state != IsViewable) {
                continue;
            }
            pending.push_back(child);
            std::string name = textProperty(display, child, "_NET_WM_NAME", AnyPropertyType);
            if (name.empty()) {
                name = textProperty(display, child, "WM_NAME", AnyPropertyType);
            }
            if (!name.empty() && std::regex_search(name, pattern) && (pid == -1 || pidOf(display, child) == pid)) {
                found.push_back(child);
            }
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

bool toolShown(Display* display, long pid, const std::string& name) {
    const std::vector<Window> windows = shownWindows(display, kToolTitle, pid);
    return windows.size() == 1 && role(display, windows.front()) == name;
}

void clickAt(xdo_t* xdo, int x, int y, int button, std::chrono::milliseconds pause, std::chrono::milliseconds settle) {
    xdo_move_mouse(xdo, x - 3, y, 0);
    std::this_thread::sleep_for(pause);
    xdo_move_mouse(xdo, x, y, 0);
    std::this_thread::sleep_for(pause);
    xdo_mouse_down(xdo, CURRENTWINDOW, button);
    std::this_thread::sleep_for(pause);
    xdo_mouse_up(xdo, CURRENTWINDOW, button);
    std::this_thread::sleep_for(settle);
}

bool Child::start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                  const std::string& workingDir, int keepFd) {
    pid_ = fork();
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        // Nothing is left behind when the test itself goes down.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) {
            _exit(126);
        }
        if (keepFd < 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ended_ = false;
    return true;
}

bool Child::ended() {
    if (pid_ > 0 && !ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
    }
    return ended_;
}

void Child::stop() {
    if (pid_ > 0 && !ended()) {
        if (grace_.count() > 0) {
            kill(pid_, SIGTERM);
        }
        if (grace_.count() <= 0 || !waitFor([this] { return ended(); }, grace_, std::chrono::milliseconds(25))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
        }
        ended_ = true;
    }
}

void startXvfb(Child& server, const std::string& screen, const std::vector<std::string>& options,
               std::string& displayName) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"-nolisten", "tcp"});
    ASSERT_TRUE(server.start(argv, {}, {}, ready[1]));
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    displayName = ":" + number;
}

void startOpenbox(Child& windowManager, Display* display, const std::string& displayName,
                  const std::string& configHome) {
    ASSERT_TRUE(
        windowManager.start({"openbox", "--sm-disable"}, {{"DISPLAY", displayName}, {"XDG_CONFIG_HOME", configHome}}));
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    ASSERT_TRUE(waitFor(
        [&] {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* data = nullptr;
            const bool there = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                                  &type, &format, &items, &left, &data) == Success &&
                               items == 1;
            if (data) {
                XFree(data);
            }
            return there;
        },
        std::chrono::seconds(20), std::chrono::milliseconds(20)))
        << "the window manager did not come up";
}

} // namespace kavrino::programtest
