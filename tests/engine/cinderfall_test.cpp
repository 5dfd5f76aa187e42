/*
 * Checks CinderfallEncode and CinderfallDecode on fixed pairs in both directions, on input they
 * have to tolerate, and on every possible four-digit group.
 */
#include <kavrino/engine.h>

#include <gtest/gtest.h>

#include <string>

using namespace kavrino::engine;

TEST(Cinderfall, KnownLetterText) {
    const std::pair<const char*, const char*> cases[] = {
        {"64636261000000FF", "xYZtxxZWTyrrTXrP"},
        {"", ""},
        {"0000", "xxZW"},
        {"FFA5", "ssss"},
        {"4000", "XxZW"}, // "X" is the digit 4, "x" the digit 0
        {"0004", "xxZp"},
        // The groups whose value plus the offset needs five digits wrap to four letters.
        {"FFA6", "xxxx"},
        {"FFFF", "xxZt"},
    };
    // Each pair is checked both ways, so a change that breaks only one direction still fails.
    for (const auto& [hex, letters] : cases) {
        EXPECT_EQ(CinderfallEncode(hex), letters) << hex;
        EXPECT_EQ(CinderfallDecode(letters), hex) << letters;
    }
}

TEST(Cinderfall, EncodeReadsLowercaseAndIgnoresLeftoverDigits) {
    EXPECT_EQ(CinderfallEncode("64636261000000ff"), "xYZtxxZWTyrrTXrP");
    EXPECT_EQ(CinderfallEncode("0000123"), "xxZW");
    // "G" is not a hex digit, so the group is read from the digits before it, as the value 0x12.
    EXPECT_EQ(CinderfallEncode("12G4"), CinderfallEncode("0012"));
}

TEST(Cinderfall, DecodeSkipsForeignCharacters) {
    EXPECT_EQ(CinderfallDecode("xYZt xxZW\r\nTyrr\tTXrP\n"), "64636261000000FF");
    // Foreign characters are skipped before grouping, and the trailing letters add no further
    // group.
    EXPECT_EQ(CinderfallDecode("x-Y.Z,t!abc"), "00FF");
    EXPECT_EQ(CinderfallDecode(std::string("\0\xFF"
                                           "xxZW",
                                           6)),
              "0000");
    // No group of four is formed, so nothing comes out.
    EXPECT_EQ(CinderfallDecode("hello, 123"), "");
}

TEST(Cinderfall, DecodeIgnoresLeftoverLetters) {
    EXPECT_EQ(CinderfallDecode("xxZWT"), "0000");
    // Two full groups are read, and the two letters after them are dropped.
    EXPECT_EQ(CinderfallDecode("xxZWTyrrTX"), "62610000");
}

TEST(Cinderfall, EveryGroupValueRoundTrips) {
    std::string hex;
    // All 65536 values are written as four digits each, so every group value appears once.
    for (int value = 0; value <= 0xFFFF; ++value) {
        hex += DecToHex(value, 4);
    }
    const std::string letters = CinderfallEncode(hex);
    // Equal length shows that each digit becomes one letter.
    EXPECT_EQ(letters.size(), hex.size());
    EXPECT_EQ(CinderfallDecode(letters), hex);
}

TEST(Cinderfall, EveryLetterGroupDecodesToFourDigits) {
    // Groups no encoder writes below the offset read as (value - 0x5A) mod 0x10000.
    EXPECT_EQ(CinderfallDecode("xxxx"), "FFA6");
    EXPECT_EQ(CinderfallDecode("xxZt"), "FFFF");
    EXPECT_EQ(CinderfallDecode("xxxxxxZW"), "0000FFA6");
}
