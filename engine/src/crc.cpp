#include <kavrino/engine/crc.h>

#include "digest_hex.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace kavrino::engine {
namespace {

// Sixteen tables each: table k maps a byte to its remainder k further bytes on, so the main loops fold
// sixteen bytes per step with independent lookups.
constexpr int kSlices = 16;
template <typename T> using SliceTables = std::array<std::array<T, 256>, kSlices>;

// Reflected (least significant bit first) CRC whose register sits in the low bits.
template <typename T> constexpr SliceTables<T> reflectedTables(T poly) {
    SliceTables<T> t{};
    for (unsigned i = 0; i < 256; ++i) {
        T r = static_cast<T>(i);
        for (int bit = 0; bit < 8; ++bit)
            r = static_cast<T>((r & 1) ? (r >> 1) ^ poly : r >> 1);
        t[0][i] = r;
    }
    for (int k = 1; k < kSlices; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = static_cast<T>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    return t;
}

// Most significant bit first, the register aligned to the top of a 32-bit word (poly shifted alike).
constexpr SliceTables<uint32_t> forwardTables(uint32_t alignedPoly) {
    SliceTables<uint32_t> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ alignedPoly : r << 1;
        t[0][i] = r;
    }
    for (int k = 1; k < kSlices; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    return t;
}

constexpr auto kCrc16Tables = reflectedTables<uint16_t>(0xA001);
constexpr auto kCrc32Tables = reflectedTables<uint32_t>(0xEDB88320u);
constexpr auto kCrc24Tables = forwardTables(0x864CFBu << 8);

static_assert(kCrc16Tables[0][1] == 0xC0C1 && kCrc16Tables[0][3] == 0x0140);
static_assert(kCrc32Tables[0][1] == 0x77073096u && kCrc32Tables[0][3] == 0x990951BAu);

inline uint32_t loadLE(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

inline uint32_t loadBE(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap32(v);
    return v;
}

template <typename T> uint32_t reflectedCrc(const SliceTables<T>& t, uint32_t crc, std::string_view bytes) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    for (; n >= 16; n -= 16, p += 16) {
        const uint32_t a = loadLE(p) ^ crc, b = loadLE(p + 4), c = loadLE(p + 8), d = loadLE(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^ t[11][b & 0xFF] ^
              t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^ t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^
              t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^ t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^
              t[0][d >> 24];
    }
    for (; n > 0; --n, ++p)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t forwardCrc(const SliceTables<uint32_t>& t, uint32_t crc, std::string_view bytes) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    for (; n >= 16; n -= 16, p += 16) {
        const uint32_t a = loadBE(p) ^ crc, b = loadBE(p + 4), c = loadBE(p + 8), d = loadBE(p + 12);
        crc = t[15][a >> 24] ^ t[14][(a >> 16) & 0xFF] ^ t[13][(a >> 8) & 0xFF] ^ t[12][a & 0xFF] ^ t[11][b >> 24] ^
              t[10][(b >> 16) & 0xFF] ^ t[9][(b >> 8) & 0xFF] ^ t[8][b & 0xFF] ^ t[7][c >> 24] ^
              t[6][(c >> 16) & 0xFF] ^ t[5][(c >> 8) & 0xFF] ^ t[4][c & 0xFF] ^ t[3][d >> 24] ^ t[2][(d >> 16) & 0xFF] ^
              t[1][(d >> 8) & 0xFF] ^ t[0][d & 0xFF];
    }
    for (; n > 0; --n, ++p)
        crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p];
    return crc;
}

} // namespace

std::string CRC16String(std::string_view text) {
    return digesthex::hexNoLeadingZeros(reflectedCrc(kCrc16Tables, 0, text));
}

uint32_t CRC24Bytes(std::string_view bytes) {
    return forwardCrc(kCrc24Tables, 0xB704CEu << 8, bytes) >> 8;
}

std::string CRC24String(std::string_view text) {
    return digesthex::hexNoLeadingZeros(CRC24Bytes(text));
}

std::string CRC32String(std::string_view text) {
    return digesthex::hexNoLeadingZeros(reflectedCrc(kCrc32Tables, 0xFFFFFFFFu, text) ^ 0xFFFFFFFFu);
}

} // namespace kavrino::engine
