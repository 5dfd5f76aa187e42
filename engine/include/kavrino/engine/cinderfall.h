// The letter format: cipher block text written with sixteen letters, groups of four reversed and shifted.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kavrino::engine {

// The letter of each hex digit 0..F; case counts.
inline constexpr std::array<char, 16> CinderfallAlphabet = {'x', 'Y', 'y', 'z', 'X', 'Z', 'T', 'w',
                                                            'R', 't', 'W', 'r', 'S', 'P', 'p', 's'};

// Groups of four hex digits, last group first, each written as (value + 0x5A) mod 0x10000 in letters.
// Digits after the last whole group are ignored.
std::string CinderfallEncode(std::string_view hex);
// Drops every character that is not one of the sixteen letters, reads whole groups of four letters as
// (value - 0x5A) mod 0x10000 and puts them back in order; letters after the last whole group are ignored.
std::string CinderfallDecode(std::string_view letters);

} // namespace kavrino::engine
