#include "editor_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
extern "C" {
#include <xdo.h>
}

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace kavrino::toolkit::x11 {

namespace {

using namespace std::chrono_literals;

struct Stroke {
    KeyCode code = 0;
    unsigned modmask = 0;
};

KeySym keysymOf(const TypedKey& key) {
    using Named = TypedKey::Named;
    switch (key.named) {
    case Named::Return:
        return XK_Return;
    case Named::Tab:
        return XK_Tab;
    case Named::BackSpace:
        return XK_BackSpace;
    case Named::Delete:
        return XK_Delete;
    case Named::Escape:
        return XK_Escape;
    case Named::Home:
        return XK_Home;
    case Named::End:
        return XK_End;
    case Named::Left:
        return XK_Left;
    case Named::Right:
        return XK_Right;
    case Named::Up:
        return XK_Up;
    case Named::Down:
        return XK_Down;
    case Named::PageUp:
        return XK_Prior;
    case Named::PageDown:
        return XK_Next;
    case Named::Insert:
        return XK_Insert;
    case Named::Character:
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
    xdo_t* xdo = nullptr;
    Display* display = nullptr;
    std::deque<KeyCode> spare;                     // empty keycodes not bound yet
    std::vector<std::pair<KeySym, KeyCode>> bound; // the keysyms bound now
    std::vector<KeyCode> touched;                  // every keycode we changed, to be emptied again
    std::map<KeySym, Stroke> strokes;              // how to type each keysym met so far

    ~Impl() {
        if (xdo != nullptr) {
            restore();
            xdo_free(xdo);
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

    bool supportsActiveWindow() {
        const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
        const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                               &count, &after, &data) != Success ||
            data == nullptr) {
            return false;
        }
        bool found = false;
        if (format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count && !found; ++i) {
                found = atoms[i] == active;
            }
        }
        XFree(data);
        return found;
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
            Window rootReturn = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display, focus, &rootReturn, &parent, &children, &count) == 0) {
                return false;
            }
            if (children != nullptr) {
                XFree(children);
            }
            focus = parent;
        }
        return false;
    }

    bool waitForFocus(Window window, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (hasFocus(window)) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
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
        strokes[sym] = {code, 0};
        return code;
    }

    // Makes the bound keycodes spare again for the next keysyms. A receiver reads the keyboard map when it
    // handles the notice of a change, which may be well after the change: give it time to read the bindings
    // that the keys already sent rely on before any of them changes.
    void recycleBindings() {
        XSync(display, False);
        std::this_thread::sleep_for(200ms);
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
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) == sym) {
            return strokes[sym] = {code, 0};
        }
        if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 1) == sym) {
            return strokes[sym] = {code, ShiftMask};
        }
        return {};
    }

    void send(const Stroke& stroke, unsigned extraMods) {
        charcodemap_t key{};
        key.code = stroke.code;
        key.modmask = static_cast<int>(stroke.modmask | extraMods);
        key.group = 0;
        key.needs_binding = 0;
        xdo_send_keysequence_window_list_do(xdo, CURRENTWINDOW, &key, 1, True, nullptr, 0);
        xdo_send_keysequence_window_list_do(xdo, CURRENTWINDOW, &key, 1, False, nullptr, 0);
    }

    void restore() {
        if (touched.empty()) {
            return;
        }
        KeySym none[1] = {NoSymbol};
        for (const KeyCode code : touched) {
            XChangeKeyboardMapping(display, code, 1, none, 1);
        }
        for (const auto& [sym, code] : bound) {
            strokes.erase(sym);
            spare.push_back(code);
        }
        bound.clear();
        touched.clear();
        XSync(display, False);
    }
};

KeyboardSession::KeyboardSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KeyboardSession::~KeyboardSession() = default;

std::unique_ptr<KeyboardSession> KeyboardSession::open() {
    if (std::getenv("DISPLAY") == nullptr) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->xdo = xdo_new(nullptr);
    if (impl->xdo == nullptr) {
        return nullptr;
    }
    impl->xdo->quiet = 1;
    impl->display = impl->xdo->xdpy;
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(impl->display, "XTEST", &opcode, &event, &error)) {
        return nullptr;
    }
    impl->findSpareKeycodes();
    return std::unique_ptr<KeyboardSession>(new KeyboardSession(std::move(impl)));
}

unsigned long KeyboardSession::findWindow(const std::vector<long>& pids) {
    for (const long pid : pids) {
        xdo_search_t search{};
        search.pid = static_cast<int>(pid);
        search.max_depth = -1;
        search.only_visible = 1;
        search.require = xdo_search_t::SEARCH_ALL;
        search.searchmask = SEARCH_PID | SEARCH_ONLYVISIBLE;
        Window* windows = nullptr;
        unsigned int count = 0;
        xdo_search_windows(impl_->xdo, &search, &windows, &count);
        const Window found = count > 0 ? windows[0] : 0;
        std::free(windows);
        if (found != 0) {
            return found;
        }
    }
    return 0;
}

bool KeyboardSession::activate(unsigned long window, int timeoutMs) {
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    if (impl_->supportsActiveWindow()) {
        xdo_activate_window(impl_->xdo, window);
        if (impl_->waitForFocus(window, timeout)) {
            return true;
        }
    }
    xdo_focus_window(impl_->xdo, window);
    XSync(impl_->display, False);
    return impl_->waitForFocus(window, timeout);
}

void KeyboardSession::type(const std::vector<TypedKey>& keys) {
    Impl& x = *impl_;
    std::size_t next = 0;
    while (next < keys.size()) {
        // Bind what this run of keys needs, then type it. The receiver gets the notice of a binding before the
        // keys that use it. A run ends when the spare keycodes are all bound.
        std::vector<std::pair<Stroke, unsigned>> run;
        for (; next < keys.size(); ++next) {
            const TypedKey& key = keys[next];
            const KeySym sym = keysymOf(key);
            if (sym == NoSymbol) {
                continue;
            }
            Stroke stroke = x.lookup(sym);
            if (stroke.code == 0) {
                if (x.spare.empty()) {
                    if (!run.empty()) {
                        break;
                    }
                    x.recycleBindings();
                }
                stroke.code = x.bind(sym);
                if (stroke.code == 0) {
                    continue;
                }
            }
            const unsigned extra =
                (key.shift ? ShiftMask : 0u) | (key.control ? ControlMask : 0u) | (key.alt ? Mod1Mask : 0u);
            run.emplace_back(stroke, extra);
        }
        for (const auto& [stroke, extra] : run) {
            x.send(stroke, extra);
        }
        XFlush(x.display);
    }
}

void KeyboardSession::restoreKeyboard() {
    impl_->restore();
}

} // namespace kavrino::toolkit::x11
