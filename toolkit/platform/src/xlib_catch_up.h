// How far the receiver of a hand-off and the window manager have come through the keys sent to it, over X11, behind
// a plain C++ interface so that no Xlib header meets Qt's.
//
// A GTK editor changes a property of its window on every key it handles, and the window manager works through
// those notices far more slowly than keys can be sent: without a bound it falls minutes behind, and every click
// on another window waits for it. A mark asks the receiver to answer once it has handled the keys sent before it
// (_NET_WM_PING), then the window manager once it has handled what the receiver did with them (it answers
// _NET_REQUEST_FRAME_EXTENTS for a window of ours); the typing keeps only a few marks open.
#pragma once

#include <memory>

namespace kavrino::toolkit::x11 {

class CatchUp {
public:
    // A connection of its own to the display named by DISPLAY; nullptr when there is none.
    static std::unique_ptr<CatchUp> open();
    ~CatchUp();
    CatchUp(const CatchUp&) = delete;
    CatchUp& operator=(const CatchUp&) = delete;

    // Whether the window manager answers requests for frame extents, so that it can be waited for.
    bool windowManagerAnswers() const;

    // Sets a mark behind every key already sent to the window. The keys must be ahead of it at the server: call it
    // after a round trip on the connection that sent them.
    void mark(unsigned long window);
    // Marks that the receiver or the window manager have not yet passed; reads what answered, without waiting.
    // A side that leaves a mark unanswered for seconds is not waited for again.
    int pendingMarks();
    // Forgets every mark.
    void clear();
    // Waits at most ms for an answer to arrive.
    void awaitAnswers(int ms);

    // One round trip to the window manager: the milliseconds until it answered, -1 when it did not within
    // limitMs or does not answer such requests.
    double windowManagerAnswerMs(int limitMs);
    // One ping to the window's client: the milliseconds until it answered, -1 when it did not within limitMs or
    // takes no part in pings.
    double clientAnswerMs(unsigned long window, int limitMs);

private:
    struct Impl;
    explicit CatchUp(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace kavrino::toolkit::x11
