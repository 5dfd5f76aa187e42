// The keys of the key notation that are no character. Without Qt, so that the X11 typing can name them too.
#pragma once

namespace kavrino::toolkit {

enum class SpecialKey {
    None,
    Enter,
    Tab,
    Backspace,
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

} // namespace kavrino::toolkit
