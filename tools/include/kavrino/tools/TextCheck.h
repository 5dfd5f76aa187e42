// The texts that the tools hand to the engine are Windows-1252 bytes: a text with any other character is
// refused before it is used, rather than carried with "?" in that character's place.
#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace kavrino::tools {

// A text box as the user knows it: the caption beside it, and its text.
using NamedText = std::pair<QString, QString>;

// The message for the first box, in the order given, that holds a character Windows-1252 cannot hold; it
// names the box and that character. Nothing when every text converts exactly.
std::optional<QString> refuseNonAnsi(std::initializer_list<NamedText> boxes);

} // namespace kavrino::tools
