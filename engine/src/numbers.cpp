/*
 * Converts numbers between decimal, binary and hex text, and adds a few text helpers: reversing,
 * rotating, a bitwise xor of binary strings and a sum over key characters. Every number is carried
 * as a 32-bit word. toWord turns a double into that word plus a sign flag. The digit writers print
 * it with at least 32 binary or 8 hex digits when the flag is set, and padded then adds leading
 * zeros up to the requested width. The binary and hex readers give a word back, which the public
 * functions cast to a signed 32-bit value.
 */
#include <kavrino/engine/numbers.h>

#include "numbers_internal.h"

#include <algorithm>
#include <cmath>

namespace kavrino::engine {

namespace {

// Inverse of KeyCharTable: each character the table holds from index 1 on maps to its index, and
// characters it doesn't hold stay 0. Index 0 of the table is never read.
constexpr std::array<unsigned char, 256> KeyCharPosition = [] {
    std::array<unsigned char, 256> position{};
    for (std::size_t p = 1; p < KeyCharTable.size(); ++p) {
        position[KeyCharTable[p]] = static_cast<unsigned char>(p);
    }
    return position;
}();

// These pin entries of the inverse table at compile time, so a change to KeyCharTable that moves
// them fails to build.
static_assert(KeyCharPosition[0] == 0);
static_assert(KeyCharPosition['A'] == 1 && KeyCharPosition['a'] == 27 && KeyCharPosition['0'] == 53);
static_assert(KeyCharPosition[1] == 63 && KeyCharPosition[':'] == 110 && KeyCharPosition['['] == 117);
static_assert(KeyCharPosition[255] == 255);

struct Word {
    uint32_t value;
    bool negative;
};

// Whole number from a double: half to even, mod 2^32; NaN and infinities give 0.
Word toWord(double value) {
    if (!std::isfinite(value)) {
        return {0, false};
    }
    // Example: -1.0 rounds to -1 and fmod gives -1; adding 2^32 gives 4294967295 (0xFFFFFFFF) with
    // negative set. 4294967301.0 reduces to 5.
    const double whole = std::nearbyint(value);
    double reduced = std::fmod(whole, 4294967296.0);
    if (reduced < 0) {
        reduced += 4294967296.0;
    }
    return {static_cast<uint32_t>(reduced), whole < 0};
}

// Widths are limited to 0..255, so a negative width means no padding.
std::size_t clampWidth(int width) {
    return static_cast<std::size_t>(std::clamp(width, 0, 255));
}

// Only adds zeros: digits longer than the width are returned whole.
std::string padded(std::string digits, int width) {
    const std::size_t w = clampWidth(width);
    if (digits.size() < w) {
        digits.insert(0, w - digits.size(), '0');
    }
    return digits;
}

std::string binaryDigits(uint32_t value, std::size_t minimum) {
    std::string out;
    int top = 31;
    // Finds the highest set bit. The loop stops at bit 0, so a zero value still gives the single
    // digit "0".
    while (top > 0 && ((value >> top) & 1U) == 0) {
        --top;
    }
    // minimum forces at least that many digits, for example 32 for negative values.
    top = std::max(top, static_cast<int>(minimum) - 1);
    for (int bit = top; bit >= 0; --bit) {
        out.push_back(((value >> bit) & 1U) != 0 ? '1' : '0');
    }
    return out;
}

std::string hexDigits(uint32_t value, std::size_t minimum) {
    std::string out;
    // The do-while makes zero still yield "0". Digits are collected lowest first and reversed at
    // the end.
    do {
        out.push_back(detail::HexDigitsUpper[value & 0xFU]);
        value >>= 4;
    } while (value != 0);
    while (out.size() < minimum) {
        out.push_back('0');
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// One reading rule for binary text: "1" at k <= 30 adds 2^k, at k >= 31 sets the sign bit.
uint32_t readBinary(std::string_view bits) {
    uint32_t value = 0;
    const std::size_t n = bits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (bits[i] != '1') {
            continue;
        }
        // k is the bit position counted from the right end, and any character other than '1' reads
        // as 0. Example: "1" followed by forty "0"s gives k = 40, which sets only 0x80000000.
        const std::size_t k = n - 1 - i;
        value |= k >= 31 ? 0x80000000U : (1U << k);
    }
    return value;
}

std::string rotated(std::string_view s, int n, bool left) {
    std::string out(s);
    if (out.empty()) {
        return out;
    }
    const auto len = static_cast<long long>(out.size());
    // Example with "abcd": n = 1 to the left gives shift 1 and "bcda", and to the right gives (4 -
    // 1) % 4 = 3 and "dabc". n = -1 becomes 3, so left by -1 equals right by 1.
    long long shift = static_cast<long long>(n) % len;
    if (shift < 0) {
        shift += len;
    }
    if (!left) {
        shift = (len - shift) % len;
    }
    std::rotate(out.begin(), out.begin() + shift, out.end());
    return out;
}

} // namespace

// Reverses byte by byte.
std::string ReverseString(std::string_view s) {
    return {s.rbegin(), s.rend()};
}

std::string DecToBin(double value, int width) {
    const Word w = toWord(value);
    // Example: 5 gives "101", while -1 gives thirty-two "1"s because a negative value always
    // prints all 32 bits.
    return padded(binaryDigits(w.value, w.negative ? 32 : 1), width);
}

int32_t BinToDec(std::string_view bits) {
    return static_cast<int32_t>(readBinary(bits));
}

std::string DecToHex(double value, int width) {
    const Word w = toWord(value);
    // Example: -1 gives "FFFFFFFF", and 255 gives "FF".
    return padded(hexDigits(w.value, w.negative ? 8 : 1), width);
}

int32_t HexToDec(std::string_view hex) {
    return static_cast<int32_t>(detail::readHex(hex));
}

std::string HexToBin(std::string_view hex, int width) {
    // Hex text carries no sign flag, so HexToBin never forces 32 digits.
    return padded(binaryDigits(detail::readHex(hex), 1), width);
}

std::string BinToHex(std::string_view bits, int width) {
    return padded(hexDigits(readBinary(bits), 1), width);
}

std::string RotateTextLeft(std::string_view s, int n) {
    return rotated(s, n, true);
}

std::string RotateTextRight(std::string_view s, int n) {
    return rotated(s, n, false);
}

std::string XorBits(std::string_view a, std::string_view b) {
    const std::size_t n = std::max(a.size(), b.size());
    std::string out(n, '1');
    for (std::size_t i = 0; i < n; ++i) {
        // Right-aligned: the shorter text counts as padded with "0" in front.
        const std::size_t fromEnd = n - i;
        // Example: "101" xor "11" reads as "101" and "011" and gives "110". A pair with any
        // character other than '0' or '1' gives '1'.
        const char x = fromEnd <= a.size() ? a[a.size() - fromEnd] : '0';
        const char y = fromEnd <= b.size() ? b[b.size() - fromEnd] : '0';
        if ((x == '0' && y == '0') || (x == '1' && y == '1')) {
            out[i] = '0';
        }
    }
    return out;
}

std::string AddHex(std::string_view a, std::string_view b, int width) {
    // Both operands are read as signed 32-bit values, so "FFFFFFFF" is -1. "FFFFFFFF" plus "1"
    // gives 0 and prints "0".
    return DecToHex(static_cast<double>(HexToDec(a)) + static_cast<double>(HexToDec(b)), width);
}

std::string SubHex(std::string_view a, std::string_view b, int width) {
    // Example: "0" minus "1" gives -1, which prints as "FFFFFFFF".
    return DecToHex(static_cast<double>(HexToDec(a)) - static_cast<double>(HexToDec(b)), width);
}

int32_t KeyToNumber(std::string_view key) {
    uint32_t sum = 0;
    for (const char c : key) {
        // The sum wraps modulo 2^32, and characters absent from the table add 0.
        sum += KeyCharPosition[static_cast<unsigned char>(c)];
    }
    return static_cast<int32_t>(sum);
}

bool ContainsText(std::string_view text, std::string_view find) {
    // An empty find is always contained, so it gives true.
    return text.find(find) != std::string_view::npos;
}

} // namespace kavrino::engine
