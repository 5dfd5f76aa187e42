// The key notation of keystroke strings: plain characters, "{+}", "{Enter}", "{Home}", "+{End}" (Shift),
// "^x" (Ctrl), "%x" (Alt), "~" (Enter), "{{}" and "{}}" for braces, "{Tab}", "{BS}", "{Del}"...
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace kavrino::toolkit {

struct KeyStroke {
    enum class Special { None, Enter, Tab, Backspace, Delete, Escape, Home, End, Left, Right, Up, Down, PageUp, PageDown, Insert };
    Special special = Special::None;
    QChar character; // when special == None
    bool shift = false;
    bool control = false;
    bool alt = false;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Parses a keystroke string; an unknown "{name}" is typed as its characters.
std::vector<KeyStroke> parseKeys(const QString& keys);

// Posts the keystrokes to one of our own widgets, as if typed; they are handled on the next turn of the loop.
void sendKeys(QWidget* target, const QString& keys);

} // namespace kavrino::toolkit
