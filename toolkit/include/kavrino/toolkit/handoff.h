// Text typed into a new editor window: the hand-off that the tool windows share.
#pragma once

#include <kavrino/toolkit/services.h>

#include <QStringList>

#include <functional>

namespace kavrino::toolkit {

// Starts the editor, activates its new window and types the pieces into it in order: keysOf(i) gives the
// keystroke strings of piece i and is called just before they are sent. Stops without a word when the editor
// cannot be started or reached, or its window loses the focus; clears the clipboard in every case. True when
// every piece was typed.
bool sendToEditor(Editor& editor, Desktop& desktop, int pieces, const std::function<QStringList(int)>& keysOf);

} // namespace kavrino::toolkit
