// Round trips to the window manager and to another program's window: how far behind they are with their events.
#pragma once

namespace kavrino::toolkit {

// The milliseconds the window manager takes to answer one request (the frame extents of a window about to be
// shown): how far behind it is with its events. -1 when it does not answer within limitMs, answers no such
// requests, or there is no display.
double windowManagerAnswerMs(int limitMs);

// The milliseconds the client of a window takes to answer a ping (_NET_WM_PING), which it does once it has handled
// the events sent to it before. -1 when it does not within limitMs or takes no part in pings.
double clientAnswerMs(unsigned long window, int limitMs);

} // namespace kavrino::toolkit
