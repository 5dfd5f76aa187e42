/*
 * Reads and sets the core keyboard's locks through XKB, each call on a display connection of its
 * own.
 */
#include "keyboard_state.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kavrino::keyboardtest {

namespace {

// The modifier bit that Num Lock sets on this display.
unsigned numLockMask(Display* display) {
    return XkbKeysymToModifiers(display, XStringToKeysym("Num_Lock"));
}

} // namespace

LockState lockState() {
    LockState state;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return state;
    }
    XkbStateRec xkb{};
    // If there is no display or XkbGetState fails, every field stays false.
    if (XkbGetState(display, XkbUseCoreKbd, &xkb) == Success) {
        state.capsLock = (xkb.locked_mods & LockMask) != 0;
        state.numLock = (xkb.locked_mods & numLockMask(display)) != 0;
        // Base modifiers come from keys held down, so a latched or locked Shift does not count.
        state.shiftHeld = (xkb.base_mods & ShiftMask) != 0;
    }
    XCloseDisplay(display);
    return state;
}

void setLocks(bool capsLock, bool numLock) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    const unsigned mask = LockMask | numLockMask(display);
    // The mask holds only Caps Lock and Num Lock, so other locked modifiers keep their state.
    XkbLockModifiers(display, XkbUseCoreKbd, mask, (capsLock ? LockMask : 0u) | (numLock ? numLockMask(display) : 0u));
    // Waits until the server has applied the change, so a lockState() right after sees it.
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace kavrino::keyboardtest
