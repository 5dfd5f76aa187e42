#include "xlib_errors.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kavrino::toolkit::x11 {

namespace {

std::vector<Display*> quietDisplays;
XErrorHandler otherHandler = nullptr;
bool installed = false;

int ignoreOurErrors(Display* display, XErrorEvent* error) {
    if (std::find(quietDisplays.begin(), quietDisplays.end(), display) != quietDisplays.end()) {
        return 0;
    }
    return otherHandler != nullptr ? otherHandler(display, error) : 0;
}

} // namespace

void ignoreErrorsOn(Display* display) {
    if (!installed) {
        installed = true;
        otherHandler = XSetErrorHandler(ignoreOurErrors);
    }
    if (std::find(quietDisplays.begin(), quietDisplays.end(), display) == quietDisplays.end()) {
        quietDisplays.push_back(display);
    }
}

void forgetErrorsOn(Display* display) {
    std::erase(quietDisplays, display);
}

Display* openQuietDisplay() {
    if (std::getenv("DISPLAY") == nullptr) {
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr) {
        ignoreErrorsOn(display);
    }
    return display;
}

} // namespace kavrino::toolkit::x11
