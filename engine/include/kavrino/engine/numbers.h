// Numbers carried as binary ("0"/"1") and hexadecimal text, and the key-number rule.
//
// Numbers come in as doubles holding whole numbers 0..2^32-1 and go out as 32-bit signed integers; widths pad
// with "0" in front and never cut. Outside those ranges every helper still answers: a fraction is rounded half
// to even, a value is taken mod 2^32 (a negative one as its two's complement), a width is clamped to 0..255.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavrino::engine {

// The key character order: position (1..255) to character code. Position 0 holds nothing.
inline constexpr std::array<unsigned char, 256> KeyCharTable = [] {
    std::array<unsigned char, 256> table{};
    int position = 1;
    auto append = [&](int first, int last) {
        for (int code = first; code <= last; ++code) {
            table[static_cast<std::size_t>(position++)] = static_cast<unsigned char>(code);
        }
    };
    append('A', 'Z');
    append('a', 'z');
    append('0', '9');
    append(1, 47);
    append(58, 64);
    append(91, 96);
    append(123, 255);
    return table;
}();

std::string ReverseString(std::string_view s);
// Fewest binary digits (a negative value: its 32-bit two's complement, 32 digits), padded to width.
std::string DecToBin(double value, int width);
int32_t BinToDec(std::string_view bits);
// Fewest uppercase digits; a negative value gives its 32-bit two's complement, eight digits.
std::string DecToHex(double value, int width);
// Reads up to the first character that is not a hex digit; the value is taken mod 2^32.
int32_t HexToDec(std::string_view hex);
std::string HexToBin(std::string_view hex, int width);
std::string BinToHex(std::string_view bits, int width);
// Rotation by n characters; the empty text stays empty.
std::string RotateTextLeft(std::string_view s, int n);
std::string RotateTextRight(std::string_view s, int n);
std::string XorBits(std::string_view a, std::string_view b);
std::string AddHex(std::string_view a, std::string_view b, int width);
std::string SubHex(std::string_view a, std::string_view b, int width);
// Sum of the characters' positions in KeyCharTable; code 0 adds nothing. Wraps mod 2^32 on huge keys.
int32_t KeyToNumber(std::string_view key);
bool ContainsText(std::string_view text, std::string_view find);

} // namespace kavrino::engine
