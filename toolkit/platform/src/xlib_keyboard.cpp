#include "xlib_keyboard.h"
#include "xlib_errors.h"
#include "xlib_property.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kavrino::toolkit::x11 {

namespace {

struct Stroke {
    KeyCode code = 0;
    unsigned modmask = 0;
    bool eitherLevel = false; // a keycode of ours, the same keysym with Shift or without
};

KeySym keysymOf(const TypedKey& key) {
    switch (key.special) {
    case SpecialKey::Enter:
        return XK_Return;
    case SpecialKey::Tab:
        return XK_Tab;
    case SpecialKey::Backspace:
        return XK_BackSpace;
    case SpecialKey::Delete:
        return XK_Delete;
    case SpecialKey::Escape:
        return XK_Escape;
    case SpecialKey::Home:
        return XK_Home;
    case SpecialKey::End:
        return XK_End;
    case SpecialKey::Left:
        return XK_Left;
    case SpecialKey::Right:
        return XK_Right;
    case SpecialKey::Up:
        return XK_Up;
    case SpecialKey::Down:
        return XK_Down;
    case SpecialKey::PageUp:
        return XK_Prior;
    case SpecialKey::PageDown:
        return XK_Next;
    case SpecialKey::Insert:
        return XK_Insert;
    default: // a character; X11's None hides the enumerator's name here
        break;
    }
    const char32_t c = key.character;
    // Latin-1 characters are their own keysyms; every other character has its Unicode keysym. Control
    // characters have no key.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
        return c;
    }
    if (c >= 0x100 && c <= 0x10FFFF) {
        return 0x01000000 | c;
    }
    return NoSymbol;
}

} // namespace

struct KeyboardSession::Impl {
    Display* display = nullptr;
    std::deque<KeyCode> spare;                     // empty keycodes not bound yet
    std::vector<std::pair<KeySym, KeyCode>> bound; // the keysyms bound now
    std::vector<KeyCode> touched;                  // every keycode we changed, to be emptied again
    std::map<KeySym, Stroke> strokes;              // the keysyms bound now
    std::map<KeySym, Stroke> keyboard;             // the keysyms of the keyboard's own map
    KeyCode shiftCode = 0, controlCode = 0, altCode = 0;
    bool shiftDown = false; // held across a run of characters that need it: each press costs every client a notice
    long lastToken = 0;
    Window lastFocused = 0; // the window typed into last, which is asked before the keyboard map goes back

    ~Impl() {
        if (display != nullptr) {
            restore();
            forgetErrorsOn(display);
            XCloseDisplay(display);
        }
    }

    void findSpareKeycodes() {
        int low = 0, high = 0;
        XDisplayKeycodes(display, &low, &high);
        int perKeycode = 0;
        KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKeycode);
        if (syms == nullptr) {
            return;
        }
        // From the top: the low keycodes are the ones real keyboards use.
        for (int code = high; code >= low; --code) {
            bool empty = true;
            for (int level = 0; level < perKeycode; ++level) {
                if (syms[(code - low) * perKeycode + level] != NoSymbol) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                spare.push_back(static_cast<KeyCode>(code));
            }
        }
        XFree(syms);
    }

    Atom atom(const char* name) { return XInternAtom(display, name, False); }

    // Whether the window manager says it supports the protocol.
    bool supported(const char* name) {
        const WindowProperty atoms(display, DefaultRootWindow(display), atom("_NET_SUPPORTED"), XA_ATOM, 4096);
        const Atom wanted = atom(name);
        return std::ranges::find(atoms.items(), wanted) != atoms.items().end();
    }

    // Asks the window manager to make the window the active one, on its desktop.
    void activate(Window window) {
        const Window root = DefaultRootWindow(display);
        const auto tell = [&](Window about, const char* message, long first) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = about;
            event.xclient.message_type = atom(message);
            event.xclient.format = 32;
            event.xclient.data.l[0] = first;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
        };
        if (supported("_NET_WM_DESKTOP") && supported("_NET_CURRENT_DESKTOP")) {
            // A window on every desktop says 0xFFFFFFFF; one that says nothing stays where it is.
            const WindowProperty desktop(display, window, atom("_NET_WM_DESKTOP"), XA_CARDINAL, 1);
            if (desktop.items().size() == 1 && desktop.items()[0] != 0xFFFFFFFFUL) {
                tell(root, "_NET_CURRENT_DESKTOP", static_cast<long>(desktop.items()[0]));
            }
        }
        tell(window, "_NET_ACTIVE_WINDOW", 2); // 2: from a pager, which the window manager obeys at once
    }

    // Whether the focus is on the window or on one of its children.
    bool hasFocus(Window window) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        const Window root = DefaultRootWindow(display);
        while (focus != 0 && focus != PointerRoot && focus != root) {
            if (focus == window) {
                return true;
            }
            const WindowTree tree(display, focus);
            if (!tree.exists()) {
                return false;
            }
            focus = tree.parent();
        }
        return false;
    }

    // Binds the keysym on both levels of a spare keycode, so that Shift or Caps Lock cannot change it; 0 when
    // no spare keycode is left.
    KeyCode bind(KeySym sym) {
        if (spare.empty()) {
            return 0;
        }
        const KeyCode code = spare.front();
        spare.pop_front();
        KeySym syms[2] = {sym, sym};
        XChangeKeyboardMapping(display, code, 2, syms, 1);
        bound.emplace_back(sym, code);
        if (std::find(touched.begin(), touched.end(), code) == touched.end()) {
            touched.push_back(code);
        }
        strokes[sym] = {code, 0, true};
        return code;
    }

    void recycleBindings() {
        for (const auto& [sym, code] : bound) {
            strokes.erase(sym);
            spare.push_back(code);
        }
        bound.clear();
    }

    // How to type a keysym without binding it: its keycode on the first or the shifted level of the first
    // group, or the keycode we bound to it; code 0 when it needs a binding.
    Stroke lookup(KeySym sym) {
        if (const auto it = strokes.find(sym); it != strokes.end()) {
            return it->second;
        }
        if (const auto it = keyboard.find(sym); it != keyboard.end()) {
            return it->second;
        }
        return {};
    }

    // The keyboard's own map, read from the server and never from Xlib's cache of it, which our own bindings
    // leave stale. Spare keycodes and the ones we bound are not part of it.
    void loadKeyboardMap() {
        keyboard.clear();
        int low = 0, high = 0;
        XDisplayKeycodes(display, &low, &high);
        int perKeycode = 0;
        KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKeycode);
        if (syms == nullptr) {
            return;
        }
        for (const unsigned level : {0u, 1u}) {
            for (int code = low; code <= high && static_cast<int>(level) < perKeycode; ++code) {
                const auto keycode = static_cast<KeyCode>(code);
                if (std::find(touched.begin(), touched.end(), keycode) != touched.end() ||
                    std::find(spare.begin(), spare.end(), keycode) != spare.end()) {
                    continue;
                }
                KeySym sym = syms[(code - low) * perKeycode + level];
                if (level == 1 && sym == NoSymbol && perKeycode > 0) {
                    // A letter listed once stands for both cases.
                    KeySym lower = 0, upper = 0;
                    XConvertCase(syms[(code - low) * perKeycode], &lower, &upper);
                    sym = upper != lower ? upper : NoSymbol;
                }
                if (sym != NoSymbol) {
                    keyboard.emplace(sym, Stroke{keycode, level == 0 ? 0u : static_cast<unsigned>(ShiftMask)});
                }
            }
        }
        XFree(syms);
    }

    void press(KeyCode code) { XTestFakeKeyEvent(display, code, True, CurrentTime); }
    void release(KeyCode code) { XTestFakeKeyEvent(display, code, False, CurrentTime); }

    void send(const Stroke& stroke, unsigned mods) {
        mods |= stroke.modmask;
        const bool wantShift = (mods & ShiftMask) != 0;
        if (shiftCode != 0 && wantShift != shiftDown && (wantShift || !stroke.eitherLevel)) {
            if (wantShift) {
                press(shiftCode);
            } else {
                release(shiftCode);
            }
            shiftDown = wantShift;
        }
        const std::pair<unsigned, KeyCode> modifiers[] = {{ControlMask, controlCode}, {Mod1Mask, altCode}};
        for (const auto& [mask, code] : modifiers) {
            if ((mods & mask) != 0 && code != 0) {
                press(code);
            }
        }
        press(stroke.code);
        release(stroke.code);
        for (const auto& [mask, code] : modifiers) {
            if ((mods & mask) != 0 && code != 0) {
                release(code);
            }
        }
    }

    void releaseShift() {
        if (shiftDown) {
            release(shiftCode);
            shiftDown = false;
        }
    }

    std::string textProperty(Window window, Atom property) {
        return WindowProperty(display, window, property, AnyPropertyType, 1024).text();
    }

    long windowPid(Window window) {
        const WindowProperty pid(display, window, atom("_NET_WM_PID"), XA_CARDINAL, 1);
        return pid.items().size() == 1 ? static_cast<long>(pid.items()[0]) : 0;
    }

    bool viewable(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable &&
               attributes.override_redirect == False;
    }

    bool hasClass(Window window) {
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint) == 0) {
            return false;
        }
        XFree(hint.res_name);
        XFree(hint.res_class);
        return true;
    }

    // The client windows: the window manager's list, or else the mapped children of the root that carry a
    // class (or, under a window manager without a list, such a child of each frame).
    std::vector<Window> clients() {
        std::vector<Window> found;
        const Window root = DefaultRootWindow(display);
        const WindowProperty list(display, root, atom("_NET_CLIENT_LIST"), XA_WINDOW, 65536);
        found.assign(list.items().begin(), list.items().end());
        if (!found.empty()) {
            return found;
        }
        const WindowTree tree(display, root);
        for (const Window child : tree.children()) {
            if (!viewable(child)) {
                continue;
            }
            if (hasClass(child)) {
                found.push_back(child);
                continue;
            }
            const WindowTree frame(display, child);
            for (const Window inner : frame.children()) {
                if (hasClass(inner)) {
                    found.push_back(inner);
                    break;
                }
            }
        }
        return found;
    }

    // The user's lock and modifier state, set aside for the keys we type: with Caps Lock on, another layout
    // group locked or a modifier held, every key would arrive as another character. Locks and the group are
    // given back right after the keys; held modifiers are released (pressing them again could leave a key
    // stuck that the user let go meanwhile).
    struct SetAside {
        unsigned lockedMods = 0;
        int lockedGroup = 0;
    };

    SetAside setAsideUserState() {
        SetAside aside;
        XkbStateRec state{};
        if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
            return aside;
        }
        aside.lockedMods = state.locked_mods;
        aside.lockedGroup = state.locked_group;
        if (state.locked_mods != 0) {
            XkbLockModifiers(display, XkbUseCoreKbd, state.locked_mods, 0);
        }
        if (state.latched_mods != 0) {
            XkbLatchModifiers(display, XkbUseCoreKbd, state.latched_mods, 0);
        }
        if (state.locked_group != 0) {
            XkbLockGroup(display, XkbUseCoreKbd, 0);
        }
        if (state.latched_group != 0) {
            XkbLatchGroup(display, XkbUseCoreKbd, 0);
        }
        if (state.base_mods != 0) {
            releaseHeldModifiers(state.base_mods);
        }
        return aside;
    }

    void giveBack(const SetAside& aside) {
        if (aside.lockedMods != 0) {
            XkbLockModifiers(display, XkbUseCoreKbd, aside.lockedMods, aside.lockedMods);
        }
        if (aside.lockedGroup != 0) {
            XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(aside.lockedGroup));
        }
    }

    // Releases the keys that are down and hold one of the modifiers.
    void releaseHeldModifiers(unsigned mods) {
        char down[32] = {};
        XQueryKeymap(display, down);
        XModifierKeymap* map = XGetModifierMapping(display);
        if (map == nullptr) {
            return;
        }
        for (int modifier = 0; modifier < 8; ++modifier) {
            if ((mods & (1u << modifier)) == 0) {
                continue;
            }
            for (int i = 0; i < map->max_keypermod; ++i) {
                const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
                if (code != 0 && (down[code / 8] & (1 << (code % 8))) != 0) {
                    release(code);
                }
            }
        }
        XFreeModifiermap(map);
    }

    bool modifiersHeld() {
        XkbStateRec state{};
        return XkbGetState(display, XkbUseCoreKbd, &state) == Success && state.base_mods != 0;
    }

    void restore() {
        if (touched.empty()) {
            return;
        }
        KeySym none[1] = {NoSymbol};
        for (const KeyCode code : touched) {
            XChangeKeyboardMapping(display, code, 1, none, 1);
        }
        recycleBindings();
        touched.clear();
        XSync(display, False);
    }
};

namespace {

// Every open session, so that an end that runs no destructor still gives the keyboard map back.
std::vector<KeyboardSession*> openSessions;

} // namespace

KeyboardSession::KeyboardSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    openSessions.push_back(this);
}

KeyboardSession::~KeyboardSession() {
    std::erase(openSessions, this);
}

void KeyboardSession::restoreBeforeExit(int waitMs) {
    for (KeyboardSession* session : openSessions) {
        Impl& x = *session->impl_;
        if (x.touched.empty()) {
            continue;
        }
        // Keys still queued in the receiver would lose their meaning with the bindings they use.
        const long token = x.lastFocused != 0 ? session->ping(x.lastFocused) : 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (token != 0 && !session->answered(token) && std::chrono::steady_clock::now() < end) {
            pollfd fd{ConnectionNumber(x.display), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        x.restore();
    }
}

std::unique_ptr<KeyboardSession> KeyboardSession::open() {
    auto impl = std::make_unique<Impl>();
    impl->display = openQuietDisplay();
    if (impl->display == nullptr) {
        return nullptr;
    }
    int opcode = 0, event = 0, error = 0;
    int major = 0, minor = 0;
    if (!XQueryExtension(impl->display, "XTEST", &opcode, &event, &error) ||
        !XTestQueryExtension(impl->display, &event, &error, &major, &minor)) {
        return nullptr;
    }
    impl->findSpareKeycodes();
    impl->loadKeyboardMap();
    impl->shiftCode = XKeysymToKeycode(impl->display, XK_Shift_L);
    impl->controlCode = XKeysymToKeycode(impl->display, XK_Control_L);
    impl->altCode = XKeysymToKeycode(impl->display, XK_Alt_L);
    return std::unique_ptr<KeyboardSession>(new KeyboardSession(std::move(impl)));
}

std::vector<ClientWindow> KeyboardSession::clientWindows() {
    Impl& x = *impl_;
    std::vector<ClientWindow> windows;
    const Atom netName = XInternAtom(x.display, "_NET_WM_NAME", False);
    for (const Window id : x.clients()) {
        if (!x.viewable(id)) {
            continue;
        }
        ClientWindow window;
        window.id = id;
        window.pid = x.windowPid(id);
        XClassHint hint{};
        if (XGetClassHint(x.display, id, &hint) != 0) {
            window.instance = hint.res_name != nullptr ? hint.res_name : "";
            window.className = hint.res_class != nullptr ? hint.res_class : "";
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        window.title = x.textProperty(id, netName);
        if (window.title.empty()) {
            window.title = x.textProperty(id, XA_WM_NAME);
        }
        windows.push_back(std::move(window));
    }
    return windows;
}

void KeyboardSession::reloadKeyboardMap() {
    impl_->loadKeyboardMap();
}

bool KeyboardSession::hasFocus(unsigned long window) {
    return impl_->hasFocus(window);
}

bool KeyboardSession::windowManagerActivates() {
    return impl_->supported("_NET_ACTIVE_WINDOW");
}

void KeyboardSession::requestFocus(unsigned long window, bool direct) {
    impl_->lastFocused = window;
    if (direct) {
        XSetInputFocus(impl_->display, window, RevertToParent, CurrentTime);
    } else {
        impl_->activate(window);
    }
    XSync(impl_->display, False);
}

std::size_t KeyboardSession::type(const TypedKey* keys, std::size_t count) {
    Impl& x = *impl_;
    const Impl::SetAside aside = x.setAsideUserState();
    std::size_t done = 0;
    for (; done < count; ++done) {
        const TypedKey& key = keys[done];
        const KeySym sym = keysymOf(key);
        if (sym == NoSymbol) {
            continue;
        }
        Stroke stroke = x.lookup(sym);
        if (stroke.code == 0) {
            if (x.spare.empty() && !x.bound.empty()) {
                break;
            }
            // The receiver gets the notice of a binding before the keys that use it.
            stroke.code = x.bind(sym);
            if (stroke.code == 0) {
                continue; // no spare keycode at all: the character cannot be typed
            }
        }
        x.send(stroke, (key.shift ? ShiftMask : 0u) | (key.control ? ControlMask : 0u) | (key.alt ? Mod1Mask : 0u));
    }
    x.releaseShift();
    x.giveBack(aside);
    XFlush(x.display);
    return done;
}

void KeyboardSession::settle() {
    XSync(impl_->display, False);
}

bool KeyboardSession::modifiersHeld() {
    return impl_->modifiersHeld();
}

long KeyboardSession::ping(unsigned long window) {
    Impl& x = *impl_;
    const Atom netWmPing = XInternAtom(x.display, "_NET_WM_PING", False);
    if (!takesPartIn(x.display, window, netWmPing)) {
        return 0;
    }
    // Clients answer on the root window, to those that listen for its structure or its children's.
    XSelectInput(x.display, DefaultRootWindow(x.display), StructureNotifyMask | SubstructureNotifyMask);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(netWmPing);
    event.xclient.data.l[1] = ++x.lastToken; // in place of a time stamp: the answer carries it back
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(x.display, window, False, NoEventMask, &event);
    XFlush(x.display);
    return x.lastToken;
}

bool KeyboardSession::answered(long token) {
    Impl& x = *impl_;
    const Atom netWmPing = XInternAtom(x.display, "_NET_WM_PING", False);
    bool found = false;
    while (XPending(x.display) > 0) {
        XEvent event{};
        XNextEvent(x.display, &event);
        found = found || (event.type == ClientMessage && event.xclient.format == 32 &&
                          event.xclient.data.l[0] == static_cast<long>(netWmPing) && event.xclient.data.l[1] == token);
    }
    if (found) {
        XSelectInput(x.display, DefaultRootWindow(x.display), NoEventMask);
    }
    return found;
}

void KeyboardSession::touch(unsigned long window) {
    Impl& x = *impl_;
    const unsigned char none[1] = {0};
    XChangeProperty(x.display, window, XInternAtom(x.display, "_KAVRINO_WAKE", False), XA_CARDINAL, 8, PropModeReplace,
                    none, 0);
    XFlush(x.display);
}

void KeyboardSession::recycleBindings() {
    impl_->recycleBindings();
}

void KeyboardSession::restoreKeyboard() {
    impl_->restore();
}

} // namespace kavrino::toolkit::x11
