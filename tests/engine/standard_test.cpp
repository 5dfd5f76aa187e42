/*
 * Checks the engine's Base64 and hex helpers against fixed vectors. It also covers how decoding
 * treats characters outside the alphabet, how hex parsing treats odd or non-digit input, round
 * trips over every byte value, agreement between the encode and decode tables, and the byte-wide
 * shift helpers behind one encoded group. allBytes supplies all 256 byte values, including NUL and
 * high bytes, to the round-trip test.
 */
#include <kavrino/engine.h>

#include <gtest/gtest.h>

#include <string>

using namespace kavrino::engine;

namespace {

// Byte i holds the value i, so any substring is a run of consecutive byte values.
std::string allBytes() {
    std::string s(256, '\0');
    for (int i = 0; i < 256; ++i) {
        s[static_cast<std::size_t>(i)] = static_cast<char>(i);
    }
    return s;
}

} // namespace

TEST(Standard, Base64KnownVectors) {
    // Lengths 0 to 6 give every padding case: a length divisible by three gets no "=", remainder 1
    // gets two, remainder 2 gets one. The last case shows high bits reaching the top of the
    // alphabet: FF FE FD splits into the six-bit values 63 63 59 61, written as "//79".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE\xFD", "//79"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64Encode(bytes), text) << bytes;
        EXPECT_EQ(Base64Decode(text), bytes) << text;
    }
}

TEST(Standard, CipherWordsAsBase64) {
    // Inputs of 4, 8, 12 and 16 bytes leave 1, 2, 0 and 1 bytes after whole groups of three, so
    // the padding changes from case to case. Decoding back must give upper-case hex.
    const std::pair<const char*, const char*> cases[] = {
        {"3632A526", "NjKlJg=="},
        {"3632A526901636BB", "NjKlJpAWNrs="},
        {"3632A526901636BB363936A2", "NjKlJpAWNrs2OTai"},
        {"3632A526901636BB363936A200001190", "NjKlJpAWNrs2OTaiAAARkA=="},
    };
    for (const auto& [hex, text] : cases) {
        EXPECT_EQ(Base64Encode(HexToBytes(hex)), text) << hex;
        EXPECT_EQ(BytesToHex(Base64Decode(text)), hex) << text;
    }
}

TEST(Standard, HexToBytes) {
    // Input is read two characters at a time, and a trailing single digit is dropped, so "414"
    // yields only 0x41. Lower-case digits read like upper-case ones, and the pair "  " gives a
    // zero byte.
    const std::pair<const char*, std::string> cases[] = {
        {"41420A", "AB\n"},
        {"414", "A"},
        {"", ""},
        {"ff", "\xFF"},
        {"G1", std::string(1, '\0')}, // a pair without a leading digit gives 0
        {"1G", "\x01"},               // reading stops at the first non-digit
        {"  41", std::string("\0A", 2)},
    };
    for (const auto& [hex, bytes] : cases) {
        EXPECT_EQ(HexToBytes(hex), bytes) << hex;
    }
}

TEST(Standard, BytesToHex) {
    // Each byte becomes two upper-case digits, with a leading zero kept. The explicit length keeps
    // the embedded NUL in the input.
    EXPECT_EQ(BytesToHex(std::string("\0\xFF", 2)), "00FF");
    EXPECT_EQ(BytesToHex(""), "");
    EXPECT_EQ(BytesToHex("Az"), "417A");
}

TEST(Standard, Base64DecodeSkipsWhatTheAlphabetLacks) {
    // Characters outside the alphabet are skipped wherever they stand, and only whole groups of
    // four values produce bytes. A group yields three bytes less one for each "=" in its last two
    // places, so "Zg=A" gives two bytes and "====" gives one zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9", ""}, // fewer than four characters
        {"Zm9vYmFy", "foobar"},
        {"Zm9v\r\nYmFy", "foobar"},
        {" Z m 9 v\tY m F y ", "foobar"},
        {"Zm9vYmFyZ", "foobar"}, // one to three values left over
        {"Zm9vYmFyZm9", "foobar"},
        {"Zm8=Zm9v", "fofoo"}, // goes on after "="
        {"Zg==Zg==", "ff"},
        {"==AA", std::string(3, '\0')}, // "=" first or second counts as 0
        {"Zg=A", std::string("f\0", 2)},
        {"****", ""},
        {std::string("\0\xFF\x80Zm9v", 7), "foo"},
        {"Zm9v====", std::string("foo\0", 4)},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(Base64Decode(text), bytes) << text;
    }
}

TEST(Standard, RoundTripsEveryByteValue) {
    const std::string bytes = allBytes();
    for (std::size_t start = 0; start < 256; ++start) {
        // Lengths up to 13 at every start cover each remainder modulo three several times, at
        // every alignment of the byte values.
        for (std::size_t length = 0; length <= 13 && start + length <= 256; ++length) {
            const std::string piece = bytes.substr(start, length);
            ASSERT_EQ(Base64Decode(Base64Encode(piece)), piece);
            ASSERT_EQ(HexToBytes(BytesToHex(piece)), piece);
        }
    }
    // The full 256-byte string exercises a long input in one call.
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
    EXPECT_EQ(HexToBytes(BytesToHex(bytes)), bytes);
}

TEST(Standard, Tables) {
    int alphabet = 0;
    // Every one of the 256 codes is checked: the 64 alphabet characters must encode back to
    // themselves, "=" is allowed its own value, and any other code must map to -1.
    for (int code = 0; code < 256; ++code) {
        const int value = Base64DecodeTable[static_cast<std::size_t>(code)];
        if (value >= 0 && value < 64) {
            ++alphabet;
            EXPECT_EQ(Base64EncodeTable[static_cast<std::size_t>(value)], static_cast<char>(code));
        } else if (code != '=') {
            EXPECT_EQ(value, -1) << code;
        }
    }
    EXPECT_EQ(alphabet, 64);
    // "=" decodes to 64, outside the 0 to 63 alphabet range, so the loop above never counted it.
    EXPECT_EQ(Base64DecodeTable['='], 64);
}

TEST(Standard, ShiftsAndGroup) {
    // The shift results stay within one byte, so shifting 0xFF left by 2 gives 0xFC rather than
    // 0x3FC.
    EXPECT_EQ(ShiftLeft2(0xFF), 0xFC);
    EXPECT_EQ(ShiftLeft4(0xFF), 0xF0);
    EXPECT_EQ(ShiftLeft6(0xFF), 0xC0);
    EXPECT_EQ(ShiftRight2(0xFF), 0x3F);
    EXPECT_EQ(ShiftRight4(0xFF), 0x0F);
    EXPECT_EQ(ShiftRight6(0xFF), 0x03);
    std::array<uint8_t, 4> group = {'f', 'o', 'o', 0};
    // The group is encoded in place: three input bytes become four alphabet characters, and the
    // zero in the fourth slot is overwritten.
    Base64EncodeGroup(group);
    EXPECT_EQ(std::string(group.begin(), group.end()), "Zm9v");
}

TEST(Standard, HexToBytesReadsEveryPairAlike) {
    // Any byte in any place of a run of digits reads as its pair alone would.
    const std::string digits = "0123456789abcdefABCDEF0123456789";
    // Each of the 256 byte values is placed at each of the first 16 positions of a 32-digit run.
    // The result must equal HexToDec applied pair by pair, so a bad character can only affect its
    // own pair.
    for (int code = 0; code < 256; ++code) {
        for (std::size_t at = 0; at < 16; ++at) {
            std::string hex = digits;
            hex[at] = static_cast<char>(code);
            std::string expected;
            // The condition "k + 1 < size" takes whole pairs only, giving 16 pairs here.
            for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
                expected.push_back(static_cast<char>(HexToDec(hex.substr(k, 2))));
            }
            ASSERT_EQ(HexToBytes(hex), expected) << "code " << code << " at " << at;
        }
    }
}
