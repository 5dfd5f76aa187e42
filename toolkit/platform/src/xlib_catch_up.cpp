#include "xlib_catch_up.h"
#include "xlib_errors.h"
#include "xlib_property.h"

#include <kavrino/toolkit/platform/x11_window_manager.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <deque>

namespace kavrino::toolkit::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// A side that leaves a mark this long unanswered does not take part (a hung editor, a window manager that ignores
// such requests): the typing goes on without waiting for it.
constexpr auto kGiveUp = std::chrono::seconds(5);
// Our pings carry these numbers in place of a time stamp, far from the ones of the keyboard session's own pings.
constexpr long kFirstToken = 0x10000000;

struct Mark {
    long pingToken = 0;   // 0: the receiver is not asked
    long answerToken = 0; // the window manager's request; 0 until it is asked
    bool received = false;
    Clock::time_point since;
};

} // namespace

struct CatchUp::Impl {
    Display* display = nullptr;
    Window probe = 0;
    Atom wmProtocols = 0, wmPing = 0, requestExtents = 0, frameExtents = 0;
    bool windowManagerAnswers = false;
    bool receiverAnswers = true;
    unsigned long pingWindow = 0; // the window the last mark asked, and whether it takes part
    bool pingWindowTakesPart = false;
    long lastPing = kFirstToken;
    long lastAnswered = kFirstToken; // the receiver's answers come in order
    long requests = 0;               // of the window manager, which answers them in order
    long answers = 0;
    std::deque<Mark> marks;

    ~Impl() {
        if (display != nullptr) {
            forgetErrorsOn(display);
            XDestroyWindow(display, probe);
            XCloseDisplay(display);
        }
    }

    bool supported(Atom atom) {
        const WindowProperty atoms(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False),
                                   XA_ATOM, 4096);
        return std::ranges::find(atoms.items(), atom) != atoms.items().end();
    }

    long ping(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = wmProtocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(wmPing);
        event.xclient.data.l[1] = ++lastPing;
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        return lastPing;
    }

    long askWindowManager() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = probe;
        event.xclient.message_type = requestExtents;
        event.xclient.format = 32;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display);
        return ++requests;
    }

    void readEvents() {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.window == probe &&
                event.xproperty.atom == frameExtents) {
                ++answers;
            } else if (event.type == ClientMessage && event.xclient.message_type == wmProtocols &&
                       event.xclient.format == 32 && static_cast<Atom>(event.xclient.data.l[0]) == wmPing &&
                       static_cast<unsigned long>(event.xclient.data.l[2]) == pingWindow &&
                       event.xclient.data.l[1] > kFirstToken && event.xclient.data.l[1] <= lastPing) {
                lastAnswered = std::max(lastAnswered, event.xclient.data.l[1]);
            }
        }
    }

    // Waits for the socket to have something to read, at most ms.
    void waitForEvents(int ms) {
        if (XPending(display) > 0) {
            return;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, ms);
    }

    // The milliseconds from start until the answer came, reading events meanwhile; -1 when limitMs passed first.
    template <typename Answered> double msUntil(Clock::time_point start, int limitMs, Answered answered) {
        for (;;) {
            readEvents();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (answered()) {
                return ms;
            }
            if (ms >= limitMs) {
                return -1;
            }
            waitForEvents(std::max(1, limitMs - static_cast<int>(ms)));
        }
    }
};

CatchUp::CatchUp(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CatchUp::~CatchUp() = default;

std::unique_ptr<CatchUp> CatchUp::open() {
    auto impl = std::make_unique<Impl>();
    impl->display = openQuietDisplay();
    if (impl->display == nullptr) {
        return nullptr;
    }
    Display* display = impl->display;
    impl->wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    impl->wmPing = XInternAtom(display, "_NET_WM_PING", False);
    impl->requestExtents = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    impl->frameExtents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // Never mapped: the window manager answers for it as for a window about to be shown.
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    impl->probe = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                CopyFromParent, CWEventMask, &attributes);
    // The receivers answer pings on the root window, to those that listen for its children's structure.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    impl->windowManagerAnswers = impl->supported(impl->requestExtents);
    XSync(display, False);
    return std::unique_ptr<CatchUp>(new CatchUp(std::move(impl)));
}

bool CatchUp::windowManagerAnswers() const {
    return impl_->windowManagerAnswers;
}

void CatchUp::mark(unsigned long window) {
    Impl& x = *impl_;
    if (window != x.pingWindow) {
        x.pingWindow = window;
        x.pingWindowTakesPart = takesPartIn(x.display, window, x.wmPing);
    }
    Mark mark;
    mark.since = Clock::now();
    if (x.receiverAnswers && x.pingWindowTakesPart) {
        mark.pingToken = x.ping(window);
    } else if (!x.windowManagerAnswers) {
        return; // nobody to wait for
    }
    x.marks.push_back(mark);
}

int CatchUp::pendingMarks() {
    Impl& x = *impl_;
    if (x.marks.empty()) {
        return 0;
    }
    x.readEvents();
    const Clock::time_point now = Clock::now();
    for (Mark& mark : x.marks) {
        if (!mark.received) {
            mark.received = mark.pingToken == 0 || !x.receiverAnswers || mark.pingToken <= x.lastAnswered;
            if (!mark.received) {
                break; // the later ones are not answered either
            }
            mark.since = now;
        }
        // What the receiver did with the keys is now ahead of the request at the server.
        if (mark.answerToken == 0 && x.windowManagerAnswers) {
            mark.answerToken = x.askWindowManager();
        }
    }
    while (!x.marks.empty()) {
        Mark& front = x.marks.front();
        const bool stuck = now - front.since > kGiveUp;
        if (!front.received) {
            if (!stuck) {
                break;
            }
            x.receiverAnswers = false;
            front.received = true;
            front.since = now;
            continue;
        }
        if (front.answerToken != 0 && x.answers < front.answerToken && x.windowManagerAnswers) {
            if (!stuck) {
                break;
            }
            x.windowManagerAnswers = false;
        }
        x.marks.pop_front();
    }
    return static_cast<int>(x.marks.size());
}

void CatchUp::clear() {
    impl_->marks.clear();
}

void CatchUp::awaitAnswers(int ms) {
    impl_->waitForEvents(ms);
}

double CatchUp::clientAnswerMs(unsigned long window, int limitMs) {
    Impl& x = *impl_;
    if (!takesPartIn(x.display, window, x.wmPing)) {
        return -1;
    }
    const Clock::time_point start = Clock::now();
    x.pingWindow = window;
    x.pingWindowTakesPart = true;
    const long token = x.ping(window);
    return x.msUntil(start, limitMs, [&] { return x.lastAnswered >= token; });
}

double CatchUp::windowManagerAnswerMs(int limitMs) {
    Impl& x = *impl_;
    if (!x.supported(x.requestExtents)) {
        return -1;
    }
    const Clock::time_point start = Clock::now();
    const long token = x.askWindowManager();
    return x.msUntil(start, limitMs, [&] { return x.answers >= token; });
}

} // namespace kavrino::toolkit::x11

namespace kavrino::toolkit {

double windowManagerAnswerMs(int limitMs) {
    const std::unique_ptr<x11::CatchUp> catchUp = x11::CatchUp::open();
    return catchUp ? catchUp->windowManagerAnswerMs(limitMs) : -1;
}

double clientAnswerMs(unsigned long window, int limitMs) {
    const std::unique_ptr<x11::CatchUp> catchUp = x11::CatchUp::open();
    return catchUp ? catchUp->clientAnswerMs(window, limitMs) : -1;
}

} // namespace kavrino::toolkit
