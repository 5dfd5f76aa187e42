// A window's property and its place in the window tree as the X server has them, freed with the reader.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>

namespace kavrino::toolkit::x11 {

class WindowProperty {
public:
    // Reads at most maxItems items of the given type (AnyPropertyType for any); empty when the window or the
    // property is not there.
    WindowProperty(Display* display, Window window, Atom property, Atom type, long maxItems) {
        Atom actualType = 0;
        if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &format_, &count_,
                               &after_, &data_) != Success) {
            data_ = nullptr;
        }
        if (data_ == nullptr) {
            count_ = 0;
        }
    }
    ~WindowProperty() {
        if (data_ != nullptr) {
            XFree(data_);
        }
    }
    WindowProperty(const WindowProperty&) = delete;
    WindowProperty& operator=(const WindowProperty&) = delete;

    bool exists() const { return data_ != nullptr; }
    // The bytes of an 8-bit property (a text); empty for another format.
    std::string text() const {
        return format_ == 8 ? std::string(reinterpret_cast<const char*>(data_), count_) : std::string();
    }
    // The items of a 32-bit property (atoms, windows, cardinals), which Xlib hands out as longs; empty for
    // another format.
    std::span<const unsigned long> items() const {
        return format_ == 32 ? std::span(reinterpret_cast<const unsigned long*>(data_), count_)
                             : std::span<const unsigned long>();
    }

private:
    int format_ = 0;
    unsigned long count_ = 0;
    unsigned long after_ = 0;
    unsigned char* data_ = nullptr;
};

// Whether the window names the protocol (_NET_WM_PING...) in its WM_PROTOCOLS.
inline bool takesPartIn(Display* display, Window window, Atom protocol) {
    const WindowProperty protocols(display, window, XInternAtom(display, "WM_PROTOCOLS", False), XA_ATOM, 1024);
    return std::ranges::find(protocols.items(), protocol) != protocols.items().end();
}

// A window's parent and children (XQueryTree).
class WindowTree {
public:
    WindowTree(Display* display, Window window) {
        Window root = 0;
        Window* children = nullptr;
        unsigned count = 0;
        exists_ = XQueryTree(display, window, &root, &parent_, &children, &count) != 0;
        children_.reset(children);
        count_ = exists_ && children != nullptr ? count : 0;
    }

    // False when the window is gone.
    bool exists() const { return exists_; }
    Window parent() const { return parent_; }
    // Bottom to top, as the X server stacks them. Not of a temporary: a range-for over it would read freed memory.
    std::span<const Window> children() const& { return {children_.get(), count_}; }
    std::span<const Window> children() const&& = delete;

private:
    struct Free {
        void operator()(Window* children) const { XFree(children); }
    };
    bool exists_ = false;
    Window parent_ = 0;
    std::unique_ptr<Window, Free> children_;
    unsigned count_ = 0;
};

} // namespace kavrino::toolkit::x11
