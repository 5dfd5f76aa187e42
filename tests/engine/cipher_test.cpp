/*
 * Checks the block cipher in several ways: fixed vectors in both directions, and agreement with a
 * slow version built from the text helpers. It also covers round trips in hex, letter and Base64
 * form over many keys and texts, and how keys, group keys, flags and malformed cipher text are
 * read.
 */
#include <kavrino/engine.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace kavrino::engine;

namespace {

// The cipher written out step by step with the text helpers, to check the word arithmetic against.
std::string encryptWithTextHelpers(const std::string& text, const std::string& key, const std::string& groupKey) {
    // An empty key stands for the number 7351 and a rotation of 19. Any other key rotates by its
    // length.
    const double k = key.empty() ? 7351 : KeyToNumber(key);
    const int kRot = key.empty() ? 19 : static_cast<int>(key.size());
    // Empty and "0" both mean no group key. Rotation 0 and the number 0 then leave the word as the
    // key step left it.
    const bool none = groupKey.empty() || groupKey == "0";
    const double p = none ? 0 : KeyToNumber(groupKey);
    const int pRot = none ? 0 : static_cast<int>(groupKey.size());
    std::string out;
    // The <= adds one block past the full words. For example, 0 to 3 characters give one block, 4
    // to 7 give two, and 13 give four, as BlockCount expects.
    for (std::size_t i = 0; i <= text.size() / 4; ++i) {
        std::string wordHex;
        // Reversing the block's characters (up to four) puts the first one in the word's low byte.
        for (const char c : ReverseString(text.substr(i * 4, 4))) {
            wordHex += DecToHex(static_cast<unsigned char>(c), 2);
        }
        std::string bits = HexToBin(wordHex, 32);
        // Rotate-then-XOR with the key comes before the same step with the group key.
        bits = XorBits(RotateTextLeft(bits, kRot), DecToBin(k, 0));
        bits = XorBits(RotateTextLeft(bits, pRot), DecToBin(p, 0));
        // Each block comes out as eight hex digits.
        out += BinToHex(bits, 8);
    }
    return out;
}

// Key number 0 and rotation 32: the cipher words are the plain words.
const std::string IdentityKey(32, '\0');

// Covers the empty key, case variants, raw bytes above 0x7F and a key longer than 32 characters.
const std::vector<std::string> Keys = {
    "", "k", "Secret-Key 123!", "Key", "key", std::string("\xE9\xFF\x80\x01", 4), std::string(40, 'q')};

// Both spellings of no group key, "00" (which counts as a key), and a 300-character key whose
// length wraps past 32.
const std::vector<std::string> GroupKeys = {"0", "", "00", "Group-key-20-chars!!", "x", std::string(300, 'A')};

// Texts of every length 0..13 that together put every byte 1..255 at every position of a block.
std::vector<std::string> sampleTexts() {
    std::vector<std::string> texts;
    for (std::size_t length = 0; length <= 13; ++length) {
        // Length 0 steps by 255, so the empty text appears only once. Every other length gets 255
        // starts, giving 1 + 13 * 255 = 3316 texts.
        for (int start = 0; start < 255; start += length == 0 ? 255 : 1) {
            std::string text(length, '\0');
            for (std::size_t j = 0; j < length; ++j) {
                // Bytes run from 1 to 255 and are never 0, since decryption drops zero bytes. For
                // example, start 0 gives 1, 65, 129, 193 and 2 for j = 0 to 4.
                text[j] = static_cast<char>(1 + (start + static_cast<int>(j) * 64) % 255);
            }
            texts.push_back(text);
        }
    }
    return texts;
}

} // namespace

TEST(Cipher, KnownCipherBlockText) {
    struct Case {
        std::string text, key, groupKey, cipher;
    };
    const Case cases[] = {
        {"Hello, World!", "kavrino", "0", "3632A526901636BB363936A200001190"},
        {"Hello, World!", "kavrino", "Pk20", "632A52C201636B1863936A82000119A1"},
        {"", "", "0", "00001CB7"},
        {"abcd", "", "00", "4C2CFEDA000072B6"},
        {"\xE9\xFF\x80\x01\x7F", "Key\xE9", "group", "01FFFA0C0000D60F"},
        {"abcde", IdentityKey, "0", "6463626100000065"}, // the first character is the low byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptMessage(c.text, c.key, 0, c.groupKey), c.cipher) << c.text;
        EXPECT_EQ(DecryptMessage(c.cipher, c.key, 0, c.groupKey), c.text) << c.cipher;
    }
}

TEST(Cipher, BlockCount) {
    // There are eight hex digits per block and length / 4 + 1 blocks, so 13 characters give 4
    // blocks, or 32 digits.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 8}, {3, 8}, {4, 16}, {5, 16}, {8, 24}, {13, 32}};
    for (const auto& [length, digits] : cases) {
        EXPECT_EQ(EncryptMessage(std::string(length, 'z'), "k", 0, "0").size(), digits) << length;
    }
    EXPECT_EQ(DecryptMessage(EncryptMessage("", "k", 0, "0"), "k", 0, "0"), "");
}

TEST(Cipher, MatchesTheTextHelpersStepByStep) {
    // A fixed seed keeps the random texts the same on every run. They may hold zero bytes, since
    // only encryption is compared here.
    std::mt19937 random(11);
    for (const auto& key : Keys) {
        for (const auto& groupKey : {std::string("0"), std::string("00"), std::string("Group-key-20-chars!!")}) {
            for (int i = 0; i < 20; ++i) {
                std::string text(random() % 14, '\0');
                for (auto& c : text) {
                    c = static_cast<char>(random());
                }
                EXPECT_EQ(EncryptMessage(text, key, 0, groupKey), encryptWithTextHelpers(text, key, groupKey));
            }
        }
    }
}

TEST(Cipher, RoundTripsEveryByteAndLength) {
    const auto texts = sampleTexts();
    for (const auto& key : Keys) {
        for (const auto& groupKey : GroupKeys) {
            // ASSERT stops at the first failing text, as the loops run over 7 keys x 6 group keys
            // x 3316 texts.
            for (const auto& text : texts) {
                const std::string cipher = EncryptMessage(text, key, 0, groupKey);
                ASSERT_EQ(DecryptMessage(cipher, key, 0, groupKey), text) << "key " << key << " group " << groupKey;
                const std::string letters = EncryptMessage(text, key, 1, groupKey);
                ASSERT_EQ(DecryptMessage(letters, key, 1, groupKey), text) << "key " << key << " group " << groupKey;
                // The standard form is Base64 of the raw cipher bytes. It is checked against the
                // hex form and against the one-step functions.
                const std::string standard = Base64Encode(HexToBytes(cipher));
                ASSERT_EQ(DecryptMessage(BytesToHex(Base64Decode(standard)), key, 0, groupKey), text);
                ASSERT_EQ(EncryptToStandard(text, key, groupKey), standard);
                ASSERT_EQ(DecryptFromStandard(standard, key, groupKey), text);
            }
        }
    }
}

TEST(Cipher, GroupKeyZeroAndEmptyMeanNone) {
    const std::string text = "The group key";
    EXPECT_EQ(EncryptMessage(text, "k", 0, "0"), EncryptMessage(text, "k", 0, ""));
    EXPECT_NE(EncryptMessage(text, "k", 0, "0"), EncryptMessage(text, "k", 0, "00"));
    // A wrong group key must not give the text back.
    EXPECT_NE(DecryptMessage(EncryptMessage(text, "k", 0, "g1"), "k", 0, "g2"), text);
}

TEST(Cipher, LongGroupKeyRotatesByItsLengthMod32) {
    // 300 x "A": key number 300, rotation 300 mod 32 = 12, as 12 x "Y" (12 x 25 = 300).
    const std::string text = "rotation of a long group key";
    EXPECT_EQ(EncryptMessage(text, "k", 0, std::string(300, 'A')), EncryptMessage(text, "k", 0, std::string(12, 'Y')));
    EXPECT_EQ(EncryptMessage(text, std::string(300, 'A'), 0, "0"), EncryptMessage(text, std::string(12, 'Y'), 0, "0"));
}

TEST(Cipher, KeysCountByCharactersAndLength) {
    const std::string text = "same or other";
    EXPECT_NE(EncryptMessage(text, "Secret", 0, "0"), EncryptMessage(text, "secret", 0, "0"));
    EXPECT_EQ(EncryptMessage(text, "Secret", 0, "0"), EncryptMessage(text, "terceS", 0, "0"));
    EXPECT_NE(DecryptMessage(EncryptMessage(text, "Secret", 0, "0"), "secret", 0, "0"), text);
}

TEST(Cipher, DecryptIgnoresAPartialLastBlock) {
    const std::string cipher = EncryptMessage("partial block", "k", 0, "0");
    // One to seven characters past the last full block are ignored, whatever they are.
    for (const std::string extra : {"1", "AB", "xyz", "0000", "FFFFF", "123456", "ABCDEFA"}) {
        EXPECT_EQ(DecryptMessage(cipher + extra, "k", 0, "0"), "partial block") << extra;
    }
    // Seven characters make no full block, so nothing is read.
    EXPECT_EQ(DecryptMessage("1234567", "k", 0, "0"), "");
}

TEST(Cipher, ZeroBytesAreDropped) {
    EXPECT_EQ(DecryptMessage(EncryptMessage(std::string("a\0b", 3), "k", 0, "0"), "k", 0, "0"), "ab");
    // With the identity key, the word's bytes come out low byte first, and the zero top byte is
    // dropped.
    EXPECT_EQ(DecryptMessage("00434241", IdentityKey, 0, "0"), "ABC");
    EXPECT_EQ(DecryptMessage("00000000", IdentityKey, 0, "0"), "");
}

TEST(Cipher, BlockIsReadUpToItsFirstNonDigit) {
    // "4142434X" reads as 04142434.
    EXPECT_EQ(DecryptMessage("4142434X", IdentityKey, 0, "0"), "4$\x14\x04");
    // Lowercase digits are read, and the two zero bytes are dropped.
    EXPECT_EQ(DecryptMessage("ff00ff00", IdentityKey, 0, "0"), "\xFF\xFF");
}

TEST(Cipher, EveryBlockReadsAsHexToDecWould) {
    const std::string digits = "89abcdefABCDEF01";
    for (int code = 0; code < 256; ++code) {
        for (std::size_t at = 0; at < 8; ++at) {
            // The eight-digit window starts at position at, and that one of its characters is
            // replaced by each code from 0 to 255, whether it is a digit or not.
            std::string block = digits.substr(at, 8);
            block[at] = static_cast<char>(code);
            const auto word = static_cast<uint32_t>(HexToDec(block));
            std::string expected;
            // The expected text splits the word low byte first and skips zero bytes, as
            // DecryptMessage does.
            for (int shift = 0; shift < 32; shift += 8) {
                if (const auto b = static_cast<char>(word >> shift); b != 0) {
                    expected.push_back(b);
                }
            }
            ASSERT_EQ(DecryptMessage(block, IdentityKey, 0, "0"), expected) << "code " << code << " at " << at;
        }
    }
}

TEST(Cipher, StandardInOnePassReadsAnyTextAsTheStepsWould) {
    std::mt19937 random(5);
    const std::string alphabet = "AZaz09+/=== \r\n*\x80\xFF";
    for (int i = 0; i < 2000; ++i) {
        // Even rounds use any bytes. Odd rounds draw from Base64 characters mixed with padding,
        // whitespace and bytes above 0x7F.
        std::string text(random() % 40, '\0');
        for (auto& c : text) {
            c = i % 2 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        }
        EXPECT_EQ(DecryptFromStandard(text, "k", "g"), DecryptMessage(BytesToHex(Base64Decode(text)), "k", 0, "g"))
            << text;
    }
}

TEST(Cipher, Flags) {
    const std::string text = "flags";
    const std::string cipher = EncryptMessage(text, "k", 0, "g");
    // Flags 1, 2 and -1 all give the letter form of the hex cipher.
    EXPECT_EQ(EncryptMessage(text, "k", 1, "g"), CinderfallEncode(cipher));
    EXPECT_EQ(EncryptMessage(text, "k", 2, "g"), CinderfallEncode(cipher));
    EXPECT_EQ(EncryptMessage(text, "k", -1, "g"), CinderfallEncode(cipher));
    // Hex cipher text decrypts the same under each of these flags.
    for (const int flag : {0, 2, -1, 255, 257}) {
        EXPECT_EQ(DecryptMessage(cipher, "k", flag, "g"), text) << flag;
    }
    EXPECT_EQ(DecryptMessage(CinderfallEncode(cipher), "k", 1, "g"), text);
}
