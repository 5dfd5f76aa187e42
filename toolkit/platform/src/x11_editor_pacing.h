// How long the editor hand-off waits for the X server, the editor and the window manager, and how often it looks.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace kavrino::toolkit::pacing {

constexpr int kWindowWaitMs = 10000;
constexpr int kAfterExitWaitMs = 3000; // for the window of a start that handed over to a running copy
constexpr int kFocusWaitMs = 2000;
constexpr int kTitleWaitMs = 2000;
constexpr int kModifierWaitMs = 1000;
constexpr int kRestoreAfterMs = 5000;
// Keystrokes sent between two checks that the window still has the focus; a Return always comes right after
// a check. A window that takes the focus during a hand-off receives at most this many.
constexpr int kBatch = 32;
// How long the receiver gets to handle the keys already sent before the spare keycodes' bindings change: until
// it answers a ping, or this long when it does not answer pings.
constexpr int kRebindWaitMs = 200;
constexpr int kCatchUpWaitMs = 10000;
// The keyboard map goes back to the user at the latest this long after the last key, answered or not.
constexpr int kRestoreGiveUpMs = kCatchUpWaitMs * 6;
// A mark for the receiver and the window manager every so many keystrokes, and how many may be open: enough to
// keep keys on the way while the answers come back, few enough that neither falls more than a fraction of a
// second behind (openbox answered within milliseconds after 9,999 passwords into mousepad; with 32 open, it lagged
// a third of a second).
constexpr qint64 kMarkEvery = 128;
constexpr int kOpenMarks = 8;

// How often we look while we wait. Each look at the window list asks the server for every client's properties,
// so the new window is looked for less often than the focus, which is one request; a window maps ~100 ms after
// the start.
constexpr int kWindowPollMs = 50;
constexpr int kTitlePollMs = 50;
constexpr int kFocusPollMs = 20;
constexpr int kModifierPollMs = 20;
// The answer to a ping usually comes within milliseconds once the receiver has caught up.
constexpr int kPingPollMs = 10;
// Between the typing's own looks at the answers, for at most this long; the focus is checked every
// kPaceFocusCheckMs meanwhile, so that a closed editor does not hold the typing up.
constexpr int kAnswerWaitMs = 1;
constexpr int kPaceFocusCheckMs = 100;
// While the keyboard map waits for the receiver's answer before it goes back to the user.
constexpr int kRestorePollMs = 100;

// Lets the program repaint and run its timers for a while; input to its own windows waits.
inline void waitWithEvents(int ms) {
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

inline void yieldWithoutInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kavrino::toolkit::pacing
