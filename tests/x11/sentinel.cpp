// A stand-in for the developer's desktop: a focused window holding a marker text, which owns the clipboard and the
// selection, and a record of every input event, window and selection change that reaches its X server. The test
// run goes on beside it with DISPLAY naming this server; a test that reaches DISPLAY instead of an X server of its
// own shows up in the verdict.
//
// Prints "ready" once it watches, and on SIGTERM or SIGINT the verdict: exit 0 when nothing reached the server, 1
// when something did (what, on standard output), 2 when it could not watch.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shown in the window and served as the selections' content; lastLook reports any difference
// between it and the window's text, which typed keys extend.
const std::string kMarker = "Kavrino sentinel: no test may reach this window.";

// State shared by setUp, handle and lastLook; main exits 0 only when seen is still empty at the
// end.
struct Watch {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0;
    int xiOpcode = 0;
    int fixesEvent = 0;
    std::string text = kMarker;
    std::map<std::string, int> seen;  // what reached the server, counted by kind
    std::vector<std::string> details; // the first few of them, for the report
    // The pointer's root position once setUp is done, compared in lastLook, so a pointer left
    // elsewhere is reported even without a motion event.
    std::pair<int, int> pointer;

    // Every kind is counted, but only the first 20 details are kept, so a flood of motion cannot
    // grow the report without bound.
    void note(const std::string& kind, const std::string& detail) {
        ++seen[kind];
        if (details.size() < 20) {
            details.push_back(kind + ": " + detail);
        }
    }
};

// Replaces Xlib's default handler, which exits the process on a protocol error, so a failed
// request leaves the watch running.
int quietErrors(Display*, XErrorEvent*) {
    return 0;
}

std::string atomName(Display* display, Atom atom) {
    char* name = XGetAtomName(display, atom);
    std::string copy = name ? name : "?";
    XFree(name);
    return copy;
}

std::pair<int, int> pointerAt(const Watch& w) {
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int buttons = 0;
    XQueryPointer(w.display, DefaultRootWindow(w.display), &root, &child, &x, &y, &wx, &wy, &buttons);
    return {x, y};
}

void draw(Watch& w) {
    XClearWindow(w.display, w.window);
    XDrawString(w.display, w.window, DefaultGC(w.display, DefaultScreen(w.display)), 10, 30, w.text.c_str(),
                static_cast<int>(w.text.size()));
}

// Serves the marker to whoever asks, as any owner would, but counts the asking.
void answer(Watch& w, const XSelectionRequestEvent& request) {
    // Every request counts, whatever its target, before any reply is built.
    w.note("selection read", atomName(w.display, request.selection));
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // None tells the requestor the conversion was refused; it stays so for any target other than
    // STRING or UTF8_STRING.
    reply.property = None;
    const Atom utf8 = XInternAtom(w.display, "UTF8_STRING", False);
    if (request.target == XA_STRING || request.target == utf8) {
        XChangeProperty(w.display, request.requestor, request.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(kMarker.data()), static_cast<int>(kMarker.size()));
        reply.property = request.property;
    }
    XSendEvent(w.display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
}

void handle(Watch& w, XEvent& event) {
    // XInput 2 events come as GenericEvent cookies whose data must be fetched with XGetEventData
    // and freed afterwards, whichever case of the switch ran.
    if (event.xcookie.type == GenericEvent && event.xcookie.extension == w.xiOpcode &&
        XGetEventData(w.display, &event.xcookie)) {
        const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
        switch (raw->evtype) {
        case XI_RawKeyPress:
            w.note("key press", "keycode " + std::to_string(raw->detail));
            break;
        case XI_RawKeyRelease:
            w.note("key release", "keycode " + std::to_string(raw->detail));
            break;
        case XI_RawButtonPress:
            w.note("button press", "button " + std::to_string(raw->detail));
            break;
        case XI_RawButtonRelease:
            w.note("button release", "button " + std::to_string(raw->detail));
            break;
        case XI_RawMotion:
            w.note("pointer motion", "device " + std::to_string(raw->sourceid));
            break;
        // XI_Motion is a device event, not a raw one, so its data is read as XIDeviceEvent to get
        // the root position.
        case XI_Motion: {
            const auto* moved = static_cast<const XIDeviceEvent*>(event.xcookie.data);
            w.note("pointer motion", "to " + std::to_string(static_cast<int>(moved->root_x)) + ", " +
                                         std::to_string(static_cast<int>(moved->root_y)));
            break;
        }
        default:
            break;
        }
        XFreeEventData(w.display, &event.xcookie);
        return;
    }
    // XFIXES numbers its events from the base found in setUp; the sentinel's own taking of the
    // selections also arrives here and is skipped by the owner check.
    if (event.type == w.fixesEvent + XFixesSelectionNotify) {
        const auto& change = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (change.owner != w.window) {
            w.note("selection taken", atomName(w.display, change.selection));
        }
        return;
    }
    switch (event.type) {
    case Expose:
        // A count of 0 marks the last Expose of a series, so one redraw covers them all.
        if (event.xexpose.count == 0) {
            draw(w);
        }
        break;
    case KeyPress: {
        char typed[32];
        KeySym sym = 0;
        // Keys without text give n of 0 and leave the marker as it is; a changed marker is
        // reported only by lastLook.
        const int n = XLookupString(&event.xkey, typed, sizeof typed, &sym, nullptr);
        w.text.append(typed, static_cast<std::size_t>(n > 0 ? n : 0));
        draw(w);
        break;
    }
    case FocusOut:
        // NotifyNormal leaves out focus changes caused by grabs, and NotifyInferior a move of the
        // focus into a child of the window.
        if (event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyInferior) {
            w.note("focus lost", "the marker window lost the keyboard focus");
        }
        break;
    case CreateNotify:
        if (event.xcreatewindow.window != w.window) {
            w.note("window created", "by another client");
        }
        break;
    case SelectionRequest:
        answer(w, event.xselectionrequest);
        break;
    // Sent when another client takes PRIMARY or CLIPBOARD from the window; XFIXES reports the same
    // change too, so one taking adds two to this kind.
    case SelectionClear:
        w.note("selection taken", atomName(w.display, event.xselectionclear.selection));
        break;
    default:
        break;
    }
}

// Returns false, and main then exits with 2, when an extension is missing or the focus and both
// selections are not held at the end.
bool setUp(Watch& w) {
    Display* d = w.display;
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    int event = 0, error = 0, major = 2, minor = 2;
    // major and minor ask for XInput 2.2; XIQueryVersion returns nonzero when the server supports
    // less.
    if (!XQueryExtension(d, "XInputExtension", &w.xiOpcode, &event, &error) || XIQueryVersion(d, &major, &minor)) {
        std::fprintf(stderr, "sentinel: the X server has no XInput 2\n");
        return false;
    }
    if (!XFixesQueryExtension(d, &w.fixesEvent, &error)) {
        std::fprintf(stderr, "sentinel: the X server has no XFIXES\n");
        return false;
    }

    w.window = XCreateSimpleWindow(d, root, 100, 100, 520, 60, 1, BlackPixel(d, screen), WhitePixel(d, screen));
    XStoreName(d, w.window, "Kavrino sentinel");
    XSelectInput(d, w.window, ExposureMask | KeyPressMask | FocusChangeMask | StructureNotifyMask);
    XMapWindow(d, w.window);
    // Waits for MapNotify before setting the focus, which the server refuses for a window that is
    // not yet viewable.
    for (XEvent e;;) {
        XWindowEvent(d, w.window, StructureNotifyMask, &e);
        if (e.type == MapNotify) {
            break;
        }
    }
    XSetInputFocus(d, w.window, RevertToParent, CurrentTime);

    w.clipboard = XInternAtom(d, "CLIPBOARD", False);
    // Owning both selections lets the sentinel see any client that reads them (SelectionRequest)
    // or takes them (SelectionClear and XFIXES).
    XSetSelectionOwner(d, XA_PRIMARY, w.window, CurrentTime);
    XSetSelectionOwner(d, w.clipboard, w.window, CurrentTime);
    XFixesSelectSelectionInput(d, root, XA_PRIMARY, XFixesSetSelectionOwnerNotifyMask);
    XFixesSelectSelectionInput(d, root, w.clipboard, XFixesSetSelectionOwnerNotifyMask);

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // Raw events come for XTEST's keys and clicks too; a warped pointer (XWarpPointer) only moves: XI_Motion and
    // the position at the end.
    for (int type :
         {XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease, XI_RawMotion, XI_Motion}) {
        XISetMask(bits, type);
    }
    // Selected on the root for all master devices, so input meant for any window is seen, not only
    // input to the marker window.
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(d, root, &mask, 1);
    // Brings CreateNotify for every new top-level window.
    XSelectInput(d, root, SubstructureNotifyMask);
    // Makes the server process the set-up, so the events it caused are queued before the drain
    // below discards them.
    XSync(d, False);

    // What the set-up itself caused is not counted.
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == Expose) {
            draw(w);
        }
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    w.pointer = pointerAt(w);
    if (focus != w.window || XGetSelectionOwner(d, XA_PRIMARY) != w.window ||
        XGetSelectionOwner(d, w.clipboard) != w.window) {
        std::fprintf(stderr, "sentinel: could not take the focus and the selections\n");
        return false;
    }
    return true;
}

// The state at the end, beside what the events told.
void lastLook(Watch& w) {
    // XSync pulls in events already sent before the signal, so they are counted before the state
    // is read.
    XSync(w.display, False);
    while (XPending(w.display)) {
        XEvent e;
        XNextEvent(w.display, &e);
        handle(w, e);
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(w.display, &focus, &revert);
    if (focus != w.window) {
        w.note("focus lost", "another window holds the keyboard focus");
    }
    if (pointerAt(w) != w.pointer) {
        w.note("pointer motion", "the pointer is elsewhere");
    }
    if (XGetSelectionOwner(w.display, XA_PRIMARY) != w.window) {
        w.note("selection taken", "PRIMARY has another owner");
    }
    if (XGetSelectionOwner(w.display, w.clipboard) != w.window) {
        w.note("selection taken", "CLIPBOARD has another owner");
    }
    if (w.text != kMarker) {
        w.note("marker changed", "it reads \"" + w.text + "\"");
    }
}

} // namespace

int main() {
    Watch w;
    // nullptr makes Xlib open the display named by DISPLAY.
    w.display = XOpenDisplay(nullptr);
    if (w.display == nullptr) {
        std::fprintf(stderr, "sentinel: cannot open the display\n");
        return 2;
    }
    // Installed before setUp, so errors there are silenced too and only setUp's closing checks
    // catch a failure.
    XSetErrorHandler(quietErrors);
    if (!setUp(w)) {
        return 2;
    }

    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    // The signals must be blocked before signalfd, or their default action would end the process
    // before the verdict.
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    const int signals = signalfd(-1, &ending, SFD_CLOEXEC);

    // Flushed at once so that a reader of a piped stdout sees it without waiting for exit.
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd fds[2] = {{ConnectionNumber(w.display), POLLIN, 0}, {signals, POLLIN, 0}};
    for (;;) {
        // Xlib may already hold events in its own queue, which poll on the socket would not
        // report, so the queue is drained before each wait.
        while (XPending(w.display)) {
            XEvent e;
            XNextEvent(w.display, &e);
            handle(w, e);
        }
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        // The signal is never read from the descriptor; its arrival alone ends the watch.
        if (fds[1].revents & POLLIN) {
            break;
        }
        // Losing the server counts as being reached, without the closing look.
        if (fds[0].revents & (POLLERR | POLLHUP)) {
            std::printf("TOUCHED: the X server went away\n");
            return 1;
        }
    }

    lastLook(w);
    XCloseDisplay(w.display);
    if (w.seen.empty()) {
        std::printf("untouched: no input, no window, the marker, the focus and the selections as they were\n");
        return 0;
    }
    std::printf("TOUCHED:");
    // Kinds print in the map's alphabetical order, each with its count, followed by the kept
    // details.
    for (const auto& [kind, count] : w.seen) {
        std::printf(" %s %d;", kind.c_str(), count);
    }
    std::printf("\n");
    for (const std::string& detail : w.details) {
        std::printf("  %s\n", detail.c_str());
    }
    return 1;
}
