/*
 * Converts cipher block hex text to the letter format and back. Encode walks the four-digit groups
 * from last to first, adds 0x5A mod 0x10000 and writes each value as four alphabet letters. Decode
 * filters the input through a reverse table, adds 0x10000 minus 0x5A to each whole group mod
 * 0x10000, and writes uppercase hex back into the original group order.
 */
#include <kavrino/engine/cinderfall.h>

#include "numbers_internal.h"

#include <cstdint>

namespace kavrino::engine {

namespace {

constexpr uint32_t Offset = 0x5A;

// Letter code to digit 0..15, -1 for every other character, so decode skips non-letters with one
// lookup.
constexpr std::array<int8_t, 256> LetterDigit = [] {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t d = 0; d < CinderfallAlphabet.size(); ++d) {
        table[static_cast<unsigned char>(CinderfallAlphabet[d])] = static_cast<int8_t>(d);
    }
    return table;
}();

} // namespace

std::string CinderfallEncode(std::string_view hex) {
    const std::size_t groups = hex.size() / 4;
    std::string out(groups * 4, '\0');
    char* dst = out.data();
    // Counts i down from groups-1 to 0 without unsigned wrap, so the last hex group is written
    // first.
    for (std::size_t i = groups; i-- > 0;) {
        // Values 0xFFA6..0xFFFF wrap to four letters too, so that every group survives the way back.
        const uint32_t value = (detail::readHex(hex.substr(i * 4, 4)) + Offset) & 0xFFFFU;
        *dst++ = CinderfallAlphabet[(value >> 12) & 0xF];
        *dst++ = CinderfallAlphabet[(value >> 8) & 0xF];
        *dst++ = CinderfallAlphabet[(value >> 4) & 0xF];
        *dst++ = CinderfallAlphabet[value & 0xF];
    }
    return out;
}

std::string CinderfallDecode(std::string_view letters) {
    std::string digits;
    digits.reserve(letters.size());
    for (const char c : letters) {
        const int8_t d = LetterDigit[static_cast<unsigned char>(c)];
        if (d >= 0) {
            digits.push_back(static_cast<char>(d));
        }
    }
    const std::size_t groups = digits.size() / 4;
    std::string out(groups * 4, '\0');
    for (std::size_t k = 0; k < groups; ++k) {
        const auto* g = reinterpret_cast<const unsigned char*>(digits.data() + k * 4);
        // Example: letters "xxYx" are digits 0,0,1,0 and read 0x0010; minus 0x5A wraps to 0xFFB6.
        const uint32_t read = (uint32_t{g[0]} << 12) | (uint32_t{g[1]} << 8) | (uint32_t{g[2]} << 4) | g[3];
        const uint32_t value = (read - Offset) & 0xFFFFU;
        // Group k goes to slot groups-1-k, undoing the reversal that encode made.
        char* dst = out.data() + (groups - 1 - k) * 4;
        dst[0] = detail::HexDigitsUpper[(value >> 12) & 0xF];
        dst[1] = detail::HexDigitsUpper[(value >> 8) & 0xF];
        dst[2] = detail::HexDigitsUpper[(value >> 4) & 0xF];
        dst[3] = detail::HexDigitsUpper[value & 0xF];
    }
    return out;
}

} // namespace kavrino::engine
