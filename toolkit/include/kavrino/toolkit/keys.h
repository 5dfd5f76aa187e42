// The key notation of keystroke strings: plain characters, "{+}", "{Enter}", "{Home}", "+{End}" (Shift),
// "^x" (Ctrl), "%x" (Alt), "~" (Enter), "{{}" and "{}}" for braces, "{Tab}", "{BS}", "{Del}"...
#pragma once

#include <kavrino/toolkit/special_key.h>

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace kavrino::toolkit {

struct KeyStroke {
    using Special = SpecialKey;
    Special special = Special::None;
    QChar character; // when special == None
    bool shift = false;
    bool control = false;
    bool alt = false;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Parses a keystroke string; an unknown "{name}" is typed as its characters.
std::vector<KeyStroke> parseKeys(const QString& keys);

// The keystroke string that types the character itself: "+", "^", "%", "~" and braces go in braces.
QString literalKey(QChar c);

// The keystroke strings that type a text exactly: the whole text as one string, or one string per character
// when it holds a "+"; nothing for an empty text.
QStringList literalKeystrokes(const QString& text);

// Posts the keystrokes to one of our own widgets, as if typed; they are handled on the next turn of the loop.
void sendKeys(QWidget* target, const QString& keys);

} // namespace kavrino::toolkit
