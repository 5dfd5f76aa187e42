// Uppercase hexadecimal writing for the digest modules.
#pragma once

#include <cstdint>
#include <string>

namespace kavrino::engine::digesthex {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Fewest digits that hold the value; zero gives "0".
inline std::string hexNoLeadingZeros(uint32_t value) {
    char buf[8];
    int i = 8;
    do {
        buf[--i] = kHexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    return std::string(buf + i, buf + 8);
}

} // namespace kavrino::engine::digesthex
