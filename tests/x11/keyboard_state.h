// The keyboard's lock and modifier state on the display, for the tests that type with the user's locks on. Plain
// Xlib in a source of its own: X11's macros and Qt's names do not mix.
#pragma once

namespace kavrino::keyboardtest {

struct LockState {
    bool capsLock = false;
    bool numLock = false;
    bool shiftHeld = false;
};

LockState lockState();
// Locks or unlocks Caps Lock and Num Lock as the user's keys do.
void setLocks(bool capsLock, bool numLock);

} // namespace kavrino::keyboardtest
