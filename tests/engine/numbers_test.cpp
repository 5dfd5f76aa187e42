/*
 * Tests the engine's number and text helpers: decimal, binary and hex text conversions, XOR and
 * rotation on bit strings, hex addition and subtraction at a width, the key character table and
 * keyword sum, substring search and reversal. Two local helpers build reference values, so results
 * can be checked against native `^`, `std::rotl` and `std::rotr` on 32-bit words. Cases pin down
 * edge behaviour: empty text, negatives, values at or above 2^31, stray characters and widths too
 * small or too large.
 */
#include <kavrino/engine.h>

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

using namespace kavrino::engine;

namespace {

std::string ones(int n) {
    return std::string(static_cast<std::size_t>(n), '1');
}

// Gives the 32-character text of a word, most significant bit first, with leading zeros kept; 5
// gives 29 zeros then "101".
std::string wordBits(uint32_t w) {
    std::string s;
    for (int bit = 31; bit >= 0; --bit) {
        s.push_back(((w >> bit) & 1U) != 0 ? '1' : '0');
    }
    return s;
}

// The value is a double so fractional, negative and out-of-range inputs can be written; width is
// the minimum length of the text.
struct NumberCase {
    double value;
    int width;
    const char* text;
};

} // namespace

TEST(Numbers, DecToBin) {
    const NumberCase cases[] = {
        {5, 8, "00000101"},
        {0, 0, "0"},
        {300, 8, "100101100"}, // never cut to the width
        {2147483652.0, 0, "10000000000000000000000000000100"},
        {4294967295.0, 0, "11111111111111111111111111111111"},
        {1, 32, "00000000000000000000000000000001"},
        {6, -4, "110"},
        // Outside the callers' range: mod 2^32, half to even, negatives as two's complement.
        {4294967296.0, 0, "0"},
        {2.5, 0, "10"},
        {3.5, 0, "100"},
        {-1, 0, "11111111111111111111111111111111"},
        {-2, 0, "11111111111111111111111111111110"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecToBin(c.value, c.width), c.text) << c.value << " width " << c.width;
    }
    // A width of 1000 still gives 255 characters, so the padding width is capped there.
    EXPECT_EQ(DecToBin(1, 1000).size(), 255U);
}

// Each value has the top bit and one low bit set; k = 0 gives 0x80000001, whose text must still
// end in "1".
TEST(Numbers, DecToBinKeepsTheLowBitAboveTwoToThe31) {
    for (int k = 0; k <= 30; ++k) {
        const uint32_t value = 0x80000000U + (1U << k);
        EXPECT_EQ(DecToBin(value, 0), wordBits(value)) << k;
    }
}

TEST(Numbers, BinToDec) {
    // Thirty-two ones read as a signed 32-bit word, so the result is -1.
    EXPECT_EQ(BinToDec(ones(32)), -1);
    EXPECT_EQ(BinToDec("101"), 5);
    EXPECT_EQ(BinToDec(""), 0);
    // "1x1" gives the same 5 as "101".
    EXPECT_EQ(BinToDec("1x1"), 5);
    EXPECT_EQ(BinToDec("10000000000000000000000000000000"), INT32_MIN);
    EXPECT_EQ(BinToDec("1" + std::string(40, '0')), INT32_MIN); // beyond 31 digits only the sign bit
    EXPECT_EQ(BinToDec(DecToBin(4294967295.0, 0)), -1);
}

TEST(Numbers, DecToHex) {
    const NumberCase cases[] = {
        {255, 4, "00FF"},
        {10, 0, "A"},
        {0, 0, "0"},
        {2147483648.0, 0, "80000000"},
        {4294967295.0, 2, "FFFFFFFF"},
        {65535, 8, "0000FFFF"},
        {-1, 0, "FFFFFFFF"},
        {-90, 4, "FFFFFFA6"},
        {-4294967296.0, 0, "00000000"},
        {-5, 10, "00FFFFFFFB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecToHex(c.value, c.width), c.text) << c.value << " width " << c.width;
    }
}

TEST(Numbers, HexToDec) {
    // Reading stops at the first character that is not a hex digit: "12G4" gives 0x12, and " 1"
    // gives 0. Nine digits keep only the low eight, so "123456789" gives 0x23456789.
    const std::pair<const char*, int32_t> cases[] = {
        {"FFFF", 65535}, {"5a", 90}, {"", 0},       {"80000000", INT32_MIN},   {"FFFFFFFF", -1},
        {"12G4", 0x12},  {"G1", 0},  {"00ff", 255}, {"123456789", 0x23456789}, {" 1", 0},
    };
    for (const auto& [hex, value] : cases) {
        EXPECT_EQ(HexToDec(hex), value) << hex;
    }
}

TEST(Numbers, HexAndBinaryText) {
    EXPECT_EQ(HexToBin("FF", 8), "11111111");
    EXPECT_EQ(HexToBin("1", 32), std::string(31, '0') + "1");
    EXPECT_EQ(HexToBin("80000000", 0), "1" + std::string(31, '0'));
    EXPECT_EQ(HexToBin("", 0), "0");
    EXPECT_EQ(BinToHex("1010", 2), "0A");
    EXPECT_EQ(BinToHex(ones(32), 8), "FFFFFFFF");
    EXPECT_EQ(BinToHex("11111111", 2), "FF");
    EXPECT_EQ(BinToHex("", 0), "0");
}

TEST(Numbers, XorBits) {
    // The shorter operand is padded with zeros on the left: 0101 XOR 0011 = 0110, in either order.
    EXPECT_EQ(XorBits("101", "0011"), "0110");
    EXPECT_EQ(XorBits("0011", "101"), "0110");
    EXPECT_EQ(XorBits("", ""), "");
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        const uint32_t a = random();
        const uint32_t b = random();
        EXPECT_EQ(XorBits(wordBits(a), wordBits(b)), wordBits(a ^ b));
    }
}

TEST(Numbers, Rotations) {
    EXPECT_EQ(RotateTextLeft("1000", 1), "0001");
    EXPECT_EQ(RotateTextRight("1000", 1), "0100");
    // A negative count turns the other way: "abc" left by -1 gives "cab".
    EXPECT_EQ(RotateTextLeft("abc", -1), "cab");
    EXPECT_EQ(RotateTextLeft("", 5), "");
    EXPECT_EQ(RotateTextRight("", 5), "");
    const uint32_t w = 0x80F0000DU;
    // Counts up to 255 match a rotation by n mod 32.
    for (int n = 0; n <= 255; ++n) {
        EXPECT_EQ(RotateTextLeft(wordBits(w), n), wordBits(std::rotl(w, n % 32))) << n;
        EXPECT_EQ(RotateTextRight(wordBits(w), n), wordBits(std::rotr(w, n % 32))) << n;
    }
}

TEST(Numbers, AddAndSubtractHex) {
    EXPECT_EQ(AddHex("FFA0", "5a", 4), "FFFA");
    EXPECT_EQ(SubHex("FFFA", "5a", 4), "FFA0");
    EXPECT_EQ(AddHex("0", "5a", 4), "005A");
    // FFA6 + 5A = 10000, five digits against a width of 4.
    EXPECT_EQ(AddHex("FFA6", "5a", 4), "10000"); // pads, never cuts
    // Going below zero wraps to 32 bits: 0 - 5A gives FFFFFFA6.
    EXPECT_EQ(SubHex("0", "5a", 4), "FFFFFFA6");
    EXPECT_EQ(AddHex("FFFFFFFF", "1", 0), "0");
}

// Entry 0 is skipped; entries from 1 on must hold each code 1 to 255 exactly once and never 0.
TEST(Numbers, KeyCharTableHoldsEveryCodeOnce) {
    std::array<int, 256> seen{};
    for (std::size_t p = 1; p < KeyCharTable.size(); ++p) {
        ++seen[KeyCharTable[p]];
    }
    EXPECT_EQ(seen[0], 0);
    for (int code = 1; code <= 255; ++code) {
        EXPECT_EQ(seen[static_cast<std::size_t>(code)], 1) << code;
    }
}

// A single character scores its 1-based place in the table's order: capitals 1 to 26, small
// letters from 27 ('a' = 97 - 70), digits from 53 ('0' = 48 + 5).
TEST(Numbers, KeyToNumberUsesThePositionOfEveryCode) {
    auto expected = [](int c) {
        if (c >= 'A' && c <= 'Z') {
            return c - 64;
        }
        if (c >= 'a' && c <= 'z') {
            return c - 70;
        }
        if (c >= '0' && c <= '9') {
            return c + 5;
        }
        if (c >= 1 && c <= 47) {
            return c + 62;
        }
        if (c >= 58 && c <= 64) {
            return c + 52;
        }
        if (c >= 91 && c <= 96) {
            return c + 26;
        }
        return c;
    };
    for (int c = 1; c <= 255; ++c) {
        EXPECT_EQ(KeyToNumber(std::string(1, static_cast<char>(c))), expected(c)) << c;
    }
}

// The sum is plain, with no modulus: NUL adds nothing, order does not matter, and 1000 times 255
// gives 255000.
TEST(Numbers, KeyToNumber) {
    EXPECT_EQ(KeyToNumber(""), 0);
    EXPECT_EQ(KeyToNumber(std::string(1, '\0')), 0);
    EXPECT_EQ(KeyToNumber("Az9"), 1 + 52 + 62);
    EXPECT_EQ(KeyToNumber("secret"), KeyToNumber("terces"));
    EXPECT_NE(KeyToNumber("Key"), KeyToNumber("key"));
    EXPECT_EQ(KeyToNumber(std::string("a\0b", 3)), KeyToNumber("ab"));
    EXPECT_EQ(KeyToNumber(std::string(1000, '\xFF')), 255000);
}

// The search is case sensitive, and empty text is found in any text, even empty text.
TEST(Numbers, ContainsText) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"abcd", "cd", true}, {"ab", "ab", true}, {"ab", "abc", false}, {"Ab", "ab", false},
        {"", "", true},       {"x", "", true},    {"", "x", false},     {"xabx", "ab", true},
    };
    for (const auto& [text, find, found] : cases) {
        EXPECT_EQ(ContainsText(text, find), found) << text << " / " << find;
    }
}

TEST(Numbers, ReverseString) {
    EXPECT_EQ(ReverseString(""), "");
    EXPECT_EQ(ReverseString("a"), "a");
    EXPECT_EQ(ReverseString(std::string("ab\0\xFF", 4)), std::string("\xFF\0ba", 4));
}
