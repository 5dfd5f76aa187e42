// The "Standard" format: cipher block text as bytes, written as base64 (RFC 4648 alphabet, "=" fill).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavrino::engine {

// Value 0..63 to alphabet character.
inline constexpr std::array<char, 64> Base64EncodeTable = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
    'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
    's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};

// Character code to value: the alphabet gives 0..63, "=" gives 64, every other code -1.
inline constexpr std::array<int8_t, 256> Base64DecodeTable = [] {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t v = 0; v < Base64EncodeTable.size(); ++v) {
        table[static_cast<unsigned char>(Base64EncodeTable[v])] = static_cast<int8_t>(v);
    }
    table['='] = 64;
    return table;
}();

constexpr uint8_t ShiftLeft2(uint8_t b) {
    return static_cast<uint8_t>(b << 2);
}
constexpr uint8_t ShiftLeft4(uint8_t b) {
    return static_cast<uint8_t>(b << 4);
}
constexpr uint8_t ShiftLeft6(uint8_t b) {
    return static_cast<uint8_t>(b << 6);
}
constexpr uint8_t ShiftRight2(uint8_t b) {
    return static_cast<uint8_t>(b >> 2);
}
constexpr uint8_t ShiftRight4(uint8_t b) {
    return static_cast<uint8_t>(b >> 4);
}
constexpr uint8_t ShiftRight6(uint8_t b) {
    return static_cast<uint8_t>(b >> 6);
}

// Turns the bytes in group[0..2] into their four alphabet characters in group[0..3].
constexpr void Base64EncodeGroup(std::array<uint8_t, 4>& group) {
    const uint8_t b0 = group[0];
    const uint8_t b1 = group[1];
    const uint8_t b2 = group[2];
    group[0] = static_cast<uint8_t>(Base64EncodeTable[ShiftRight2(b0)]);
    group[1] = static_cast<uint8_t>(Base64EncodeTable[(ShiftLeft4(b0) & 0x30) | ShiftRight4(b1)]);
    group[2] = static_cast<uint8_t>(Base64EncodeTable[(ShiftLeft2(b1) & 0x3C) | ShiftRight6(b2)]);
    group[3] = static_cast<uint8_t>(Base64EncodeTable[b2 & 0x3F]);
}

// One byte per two hex digits; a pair is read up to its first non-digit, a last odd digit is ignored.
std::string HexToBytes(std::string_view hex);
// Two uppercase hex digits per byte.
std::string BytesToHex(std::string_view bytes);
std::string Base64Encode(std::string_view bytes);
// Skips every character outside the alphabet and goes on after "="; a partial last group is dropped, a text
// shorter than four characters gives "". Never fails.
std::string Base64Decode(std::string_view text);

} // namespace kavrino::engine
