// Text typed into a new editor window: the hand-off that the tool windows share.
#pragma once

#include <kavrino/toolkit/services.h>

#include <QStringList>

#include <functional>

namespace kavrino::toolkit {

struct HandOff {
    int piecesSent = 0;  // pieces whose every keystroke went out
    Editor::Typed typed; // keystrokes sent, and those the editor surely received
};

// Starts the editor, activates its new window and types the pieces into it in order: keysOf(i) gives the
// keystroke strings of piece i and is called just before they are sent. Stops without a word when the editor
// cannot be started or reached, or its window loses the focus; ends the editor's hand-off and clears the
// clipboard in every case.
HandOff sendToEditor(Editor& editor, Desktop& desktop, int pieces, const std::function<QStringList(int)>& keysOf);

enum class HandOffUnit { Lines, Characters };

// Tells the user that another window took the keyboard after `received` of `total` units had arrived: a partial
// password list or message in the editor must not pass for a whole one.
void reportCutShort(Dialogs& dialogs, qint64 received, qint64 total, HandOffUnit unit);

// The keystrokes that type the text: one a character, a CR LF line break one.
qint64 keystrokesOf(const QString& text);

} // namespace kavrino::toolkit
