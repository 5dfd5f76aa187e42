// Errors on our own X connections about windows that went away while we asked them something.
#pragma once

#include <X11/Xlib.h>

namespace kavrino::toolkit::x11 {

// From now on an error on this connection is ignored, as Xlib's own handler would end the program; errors on other
// connections (Qt's) still go to the handler that was there before. One handler for every such connection.
void ignoreErrorsOn(Display* display);
// The connection is about to close.
void forgetErrorsOn(Display* display);
// A connection of our own to the X server DISPLAY names, its errors ignored as above; null without one.
Display* openQuietDisplay();

} // namespace kavrino::toolkit::x11
