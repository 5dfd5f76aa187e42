// Digit tables and readers shared by the engine's modules.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kavrino::engine::detail {

inline constexpr char HexDigitsUpper[] = "0123456789ABCDEF";

// Character code to hex digit value, -1 for anything else ("a".."f" read like "A".."F").
inline constexpr std::array<int8_t, 256> HexValue = [] {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i) {
        table[static_cast<std::size_t>('0' + i)] = static_cast<int8_t>(i);
    }
    for (int i = 0; i < 6; ++i) {
        table[static_cast<std::size_t>('A' + i)] = static_cast<int8_t>(10 + i);
        table[static_cast<std::size_t>('a' + i)] = static_cast<int8_t>(10 + i);
    }
    return table;
}();

inline int hexValue(char c) {
    return HexValue[static_cast<unsigned char>(c)];
}

// The leading hex digits of s as an unsigned number mod 2^32; reading stops at the first non-digit.
inline uint32_t readHex(std::string_view s) {
    uint32_t value = 0;
    for (const char c : s) {
        const int digit = hexValue(c);
        if (digit < 0) {
            break;
        }
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

// A byte as two uppercase hex digits, packed high digit first.
inline constexpr std::array<std::array<char, 2>, 256> ByteHexUpper = [] {
    std::array<std::array<char, 2>, 256> table{};
    for (std::size_t b = 0; b < 256; ++b) {
        table[b] = {HexDigitsUpper[b >> 4], HexDigitsUpper[b & 0xF]};
    }
    return table;
}();

} // namespace kavrino::engine::detail
