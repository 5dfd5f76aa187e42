// Keystrokes into another program's window over X11 (XTEST), behind a plain C++ interface so that no Xlib
// header meets Qt's.
#pragma once

#include <kavrino/toolkit/special_key.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kavrino::toolkit::x11 {

struct TypedKey {
    SpecialKey special{};   // None, which X11 code cannot name: a character
    char32_t character = 0; // when special is None
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// A top-level window of a client on the display.
struct ClientWindow {
    unsigned long id = 0;
    long pid = 0;          // _NET_WM_PID; 0 when the client does not say
    std::string instance;  // WM_CLASS
    std::string className; // WM_CLASS
    std::string title;
};

class KeyboardSession {
public:
    // Connects to the display named by DISPLAY; nullptr when there is none or it lacks XTEST.
    static std::unique_ptr<KeyboardSession> open();
    ~KeyboardSession();
    KeyboardSession(const KeyboardSession&) = delete;
    KeyboardSession& operator=(const KeyboardSession&) = delete;

    // The mapped top-level windows of every client, through the window manager's client list when there is one.
    std::vector<ClientWindow> clientWindows();
    // Reads the keyboard map again (the user may have switched layouts).
    void reloadKeyboardMap();
    // Whether the input focus is on the window or on one of its children.
    bool hasFocus(unsigned long window);
    // Whether the window manager makes a window the active one on request (_NET_ACTIVE_WINDOW).
    bool windowManagerActivates();
    // Asks the window manager to make the window the active one, or, with direct, sets the input focus itself.
    void requestFocus(unsigned long window, bool direct);
    // Types keys into the window that has the focus and returns how many it took: fewer than count when the
    // next one needs a spare keycode and all are bound (see recycleBindings). Characters the keyboard map lacks
    // are bound to spare keycodes, which stay bound until restoreKeyboard() or recycleBindings(), so that keys
    // still queued in the receiver keep their meaning.
    // The user's locks (Caps Lock, a layout group) are off for the keys and on again after them, and modifiers
    // the user holds are released first, so that every key arrives as the character meant. The keys are on their
    // way when it returns; the next round trip on this session (a focus check, settle()) finds them handled.
    std::size_t type(const TypedKey* keys, std::size_t count);
    // Returns once the server has handled every key sent: a focus change through another connection (our own
    // windows' on a click that waited for the typing) cannot overtake the last of them.
    void settle();
    // Whether a modifier key (Shift, Control, Alt...) is held down.
    bool modifiersHeld();
    // Makes the bound keycodes spare again; call it only once the receiver has read the keys that use them.
    void recycleBindings();
    // Asks the window's client to answer once it has handled every event sent to it so far (the window
    // manager's ping); 0 when the client does not take part in that protocol.
    long ping(unsigned long window);
    // Whether the client has answered that ping.
    bool answered(long token);
    // Changes a property of the window, so that its client gets an event.
    void touch(unsigned long window);
    // Gives the spare keycodes back their empty mapping.
    void restoreKeyboard();
    // Gives every open session's spare keycodes back their empty mapping, once the window typed into last has
    // handled the keys (at most waitMs): for an end of the program that runs no destructor.
    static void restoreBeforeExit(int waitMs);

private:
    struct Impl;
    explicit KeyboardSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace kavrino::toolkit::x11
