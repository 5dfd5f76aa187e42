// Keystrokes into another program's window over X11 (XTEST through libxdo), behind a plain C++ interface so
// that no Xlib header meets Qt's.
#pragma once

#include <memory>
#include <vector>

namespace kavrino::toolkit::x11 {

struct TypedKey {
    enum class Named {
        Character,
        Return,
        Tab,
        BackSpace,
        Delete,
        Escape,
        Home,
        End,
        Left,
        Right,
        Up,
        Down,
        PageUp,
        PageDown,
        Insert
    };
    Named named = Named::Character;
    char32_t character = 0; // when named == Character
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class KeyboardSession {
public:
    // Connects to the display named by DISPLAY; nullptr when there is none or it lacks XTEST.
    static std::unique_ptr<KeyboardSession> open();
    ~KeyboardSession();
    KeyboardSession(const KeyboardSession&) = delete;
    KeyboardSession& operator=(const KeyboardSession&) = delete;

    // A mapped window that one of these processes owns (_NET_WM_PID); 0 when none is mapped yet.
    unsigned long findWindow(const std::vector<long>& pids);
    // Makes the window the active one (through the window manager when it offers that, else by taking the
    // input focus) and waits, at most timeoutMs, until it has the focus.
    bool activate(unsigned long window, int timeoutMs);
    // Types into the window that has the focus. Characters the keyboard map lacks are bound to spare keycodes,
    // which stay bound until restoreKeyboard(), so that keys still queued in the receiver keep their meaning.
    void type(const std::vector<TypedKey>& keys);
    // Gives the spare keycodes back their empty mapping.
    void restoreKeyboard();

private:
    struct Impl;
    explicit KeyboardSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace kavrino::toolkit::x11
