// Digit tables and readers shared by the engine's modules.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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

// Eight hex digits at p as a word, most significant digit first. False when any of them is not a hex digit;
// the caller then reads them one by one.
inline bool readHex8(const char* p, uint32_t& value) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t Ones = 0x0101010101010101ULL;
        constexpr uint64_t High = 0x8080808080808080ULL;
        uint64_t v;
        std::memcpy(&v, p, 8);
        if ((v & High) != 0) {
            return false;
        }
        // Bytes below 0x80: x + (0x80 - lo) sets the high bit when x >= lo, x + (0x7F - hi) when x > hi.
        auto inRange = [](uint64_t x, uint64_t lo, uint64_t hi) {
            return (x + (0x80 - lo) * Ones) & ~(x + (0x7F - hi) * Ones) & High;
        };
        const uint64_t digit = inRange(v, '0', '9');
        const uint64_t letter = inRange(v | (0x20 * Ones), 'a', 'f');
        if ((digit | letter) != High) {
            return false;
        }
        uint64_t n = (v & (0x0F * Ones)) + (letter >> 7) * 9;
        // Nibbles to bytes to one little-endian word of the four bytes, first byte lowest.
        n = ((n & 0x0F000F000F000F00ULL) >> 8) | ((n & 0x000F000F000F000FULL) << 4);
        n = (n | (n >> 8)) & 0x0000FFFF0000FFFFULL;
        n = (n | (n >> 16)) & 0xFFFFFFFFULL;
        value = __builtin_bswap32(static_cast<uint32_t>(n));
        return true;
    } else {
        uint32_t result = 0;
        for (int i = 0; i < 8; ++i) {
            const int digit = hexValue(p[i]);
            if (digit < 0) {
                return false;
            }
            result = (result << 4) | static_cast<uint32_t>(digit);
        }
        value = result;
        return true;
    }
}

// A word as eight uppercase hex digits at dst, most significant digit first.
inline void writeHex8(char* dst, uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t Ones = 0x0101010101010101ULL;
        uint64_t v = __builtin_bswap32(value);
        v = (v | (v << 16)) & 0x0000FFFF0000FFFFULL;
        v = (v | (v << 8)) & 0x00FF00FF00FF00FFULL;
        uint64_t n = ((v >> 4) & 0x000F000F000F000FULL) | ((v & 0x000F000F000F000FULL) << 8);
        const uint64_t letters = ((n + 6 * Ones) >> 4) & Ones;
        n += 0x30 * Ones + letters * 7;
        std::memcpy(dst, &n, 8);
    } else {
        for (int i = 7; i >= 0; --i, value >>= 4) {
            dst[i] = HexDigitsUpper[value & 0xFU];
        }
    }
}

} // namespace kavrino::engine::detail
