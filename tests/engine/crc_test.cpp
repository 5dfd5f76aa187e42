/*
 * Checks the CRC-16, CRC-24 and CRC-32 functions against known check values and against
 * bit-at-a-time references built here. These checks run over every single byte and over many
 * lengths and start offsets. On long inputs, the kernels' fast path is also compared with the
 * table path. The string forms are uppercase hex with leading zeros dropped, which hex()
 * reproduces.
 */
#include <kavrino/engine.h>

#include "crc_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using kavrino::engine::CRC16String;
using kavrino::engine::CRC24Bytes;
using kavrino::engine::CRC24String;
using kavrino::engine::CRC32String;

// Bit-at-a-time forms of the three standard CRCs, the reference the table-driven code must equal.
uint32_t bitwiseCrc16(const std::string& s) {
    // Uses the reflected polynomial 0xA001, starts at 0 and has no final XOR, so "123456789" gives
    // BB3D.
    uint32_t crc = 0;
    for (unsigned char b : s) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

uint32_t bitwiseCrc24(const std::string& s) {
    // Non-reflected: each byte enters at bit 16, and bits shift out at the top. It starts at
    // 0xB704CE with no final XOR, so empty input gives the start value.
    uint32_t crc = 0xB704CE;
    for (unsigned char b : s) {
        crc ^= uint32_t{b} << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            // Bit 24 is the bit just shifted out of the 24-bit register. XOR with the polynomial,
            // whose bit 24 is set, clears that bit and does the division step.
            if (crc & 0x1000000)
                crc ^= 0x1864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

uint32_t bitwiseCrc32(const std::string& s) {
    // The start value and the final XOR are both all ones, so empty input gives 0.
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char b : s) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFF;
}

// %X writes uppercase hex without leading zeros, so 0x0739 becomes "739", as the CRC string
// functions write it.
std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

TEST(Crc, CheckTable) {
    struct Case {
        const char* input;
        const char* crc16;
        const char* crc24;
        const char* crc32;
    };
    const Case cases[] = {
        {"", "0", "B704CE", "0"},
        {"123456789", "BB3D", "21CF02", "CBF43926"},
        {"abc", "9738", "BA1C7B", "352441C2"},
        // Leading zeros dropped: 0x0739, 0x0C02E2, 0x095191E5, 0x06B9DF6F.
        {"acc", "739", "DC9333", "2C3F7083"},
        {"ai", "BEE9", "C02E2", "95191E5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRC16String(c.input), c.crc16) << c.input;
        EXPECT_EQ(CRC24String(c.input), c.crc24) << c.input;
        EXPECT_EQ(CRC32String(c.input), c.crc32) << c.input;
    }
    EXPECT_EQ(CRC32String("c"), "6B9DF6F");
    // CRC24Bytes returns the number rather than text.
    EXPECT_EQ(CRC24Bytes(""), 0xB704CEu);
    EXPECT_EQ(CRC24Bytes("123456789"), 0x21CF02u);
}

TEST(Crc, TopValuesOfCrc32KeepEightDigits) {
    // Values from 0xFFFF8000 up are written like any other 32-bit value.
    EXPECT_EQ(CRC32String("bjcl"), "FFFFBB75");
    EXPECT_EQ(CRC32String("oxfc"), "FFFFFD62");
}

TEST(Crc, LineBreaksCount) {
    // CR LF is hashed as two bytes and is not turned into LF.
    EXPECT_EQ(CRC32String("a\r\nb"), hex(bitwiseCrc32("a\r\nb")));
    EXPECT_NE(CRC32String("a\r\nb"), CRC32String("a\nb"));
}

TEST(Crc, EverySingleByteMatchesBitwiseRule) {
    for (int b = 0; b < 256; ++b) {
        const std::string s(1, static_cast<char>(b));
        EXPECT_EQ(CRC16String(s), hex(bitwiseCrc16(s))) << b;
        EXPECT_EQ(CRC24Bytes(s), bitwiseCrc24(s)) << b;
        EXPECT_EQ(CRC32String(s), hex(bitwiseCrc32(s))) << b;
    }
}

TEST(Crc, EveryLengthAndAlignmentMatchesBitwiseRule) {
    // Lengths around the sixteen-byte steps, started at every offset within a word.
    std::mt19937 rng(12345);
    // 4200 bytes cover the longest length, 4096, at any offset up to 7.
    std::string pool(4200, '\0');
    for (char& ch : pool)
        ch = static_cast<char>(rng());
    for (std::size_t len : {0, 1, 3, 15, 16, 17, 31, 32, 33, 47, 63, 64, 100, 255, 256, 1000, 4096}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            const std::string s = pool.substr(offset, len);
            EXPECT_EQ(CRC16String(s), hex(bitwiseCrc16(s))) << len << '@' << offset;
            EXPECT_EQ(CRC24String(s), hex(bitwiseCrc24(s))) << len << '@' << offset;
            EXPECT_EQ(CRC32String(s), hex(bitwiseCrc32(s))) << len << '@' << offset;
        }
    }
}

TEST(Crc, FastPathEqualsTablesOnLongInputs) {
    // The carry-less multiply path (where the processor has it) against the table path, on lengths
    // around its 64-byte steps and its 128-byte start, and on a chained start value.
    namespace k = kavrino::engine::crckernels;
    std::mt19937 rng(777);
    std::string pool(200000, '\0');
    for (char& ch : pool)
        ch = static_cast<char>(rng());
    for (std::size_t len : {127, 128, 129, 143, 144, 191, 192, 193, 255, 256, 257, 1000, 4099, 65536, 199990}) {
        // The start len % 7 varies the alignment. For example, 199990 % 7 is 0, so even the
        // longest slice fits in the 200000-byte pool.
        const std::string_view s = std::string_view(pool).substr(len % 7, len);
        EXPECT_EQ(k::crc16(0, s), k::crc16(0, s, k::Path::TablesOnly)) << len;
        EXPECT_EQ(k::crc24(0xB704CE, s), k::crc24(0xB704CE, s, k::Path::TablesOnly)) << len;
        EXPECT_EQ(k::crc32(0xFFFFFFFF, s), k::crc32(0xFFFFFFFF, s, k::Path::TablesOnly)) << len;
        // Start values other than the standard ones stand for a CRC continued from an earlier
        // chunk.
        EXPECT_EQ(k::crc32(0x12345678, s), k::crc32(0x12345678, s, k::Path::TablesOnly)) << len;
        EXPECT_EQ(k::crc24(0xABCDEF, s), k::crc24(0xABCDEF, s, k::Path::TablesOnly)) << len;
        EXPECT_EQ(k::crc16(0xBEEF, s), k::crc16(0xBEEF, s, k::Path::TablesOnly)) << len;
    }
    const std::string big = pool.substr(0, 100000);
    // The public functions are run on 100000 bytes and compared with the bitwise references.
    EXPECT_EQ(CRC32String(big), hex(bitwiseCrc32(big)));
    EXPECT_EQ(CRC24String(big), hex(bitwiseCrc24(big)));
    EXPECT_EQ(CRC16String(big), hex(bitwiseCrc16(big)));
}

TEST(Crc, RepeatedCallsAgree) {
    // A second call must return the same text as the first.
    EXPECT_EQ(CRC32String("123456789"), CRC32String("123456789"));
    EXPECT_EQ(CRC16String("123456789"), CRC16String("123456789"));
}

} // namespace
