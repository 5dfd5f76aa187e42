#include <kavrino/engine/crc.h>

#include "crc_kernels.h"
#include "digest_hex.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KAVRINO_CRC_CLMUL 1
#endif

namespace kavrino::engine {
namespace crckernels {
namespace {

// The three CRCs, each by its polynomial in normal form (with its top term) and its bit order.
struct CrcParams {
    uint64_t poly;
    int width;
    bool reflected;
};
constexpr CrcParams kCrc16{0x18005, 16, true};
constexpr CrcParams kCrc24{0x1864CFB, 24, false};
constexpr CrcParams kCrc32{0x104C11DB7, 32, true};

// Sixteen tables each: table k maps a byte to its remainder k further bytes on, so the table loops take
// sixteen bytes per step with independent lookups. All registers live in 32-bit words: reflected ones in
// the low bits, the forward CRC-24 shifted to the top.
constexpr int kSlices = 16;
using SliceTables = std::array<std::array<uint32_t, 256>, kSlices>;

constexpr uint32_t reflect(uint32_t v, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i)
        r |= ((v >> i) & 1u) << (bits - 1 - i);
    return r;
}

constexpr SliceTables makeTables(CrcParams s) {
    SliceTables t{};
    const auto low = static_cast<uint32_t>(s.poly & ((uint64_t{1} << s.width) - 1));
    if (s.reflected) {
        const uint32_t poly = reflect(low, s.width);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 1) ? (r >> 1) ^ poly : r >> 1;
            t[0][i] = r;
        }
        for (int k = 1; k < kSlices; ++k)
            for (unsigned i = 0; i < 256; ++i)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    } else {
        const uint32_t poly = low << (32 - s.width);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ poly : r << 1;
            t[0][i] = r;
        }
        for (int k = 1; k < kSlices; ++k)
            for (unsigned i = 0; i < 256; ++i)
                t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    }
    return t;
}

constexpr SliceTables kCrc16Tables = makeTables(kCrc16);
constexpr SliceTables kCrc24Tables = makeTables(kCrc24);
constexpr SliceTables kCrc32Tables = makeTables(kCrc32);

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

uint32_t reflectedTablesCrc(const SliceTables& t, uint32_t crc, const unsigned char* p, std::size_t n) {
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

// The register here is aligned to the top of the word.
uint32_t forwardTablesCrc(const SliceTables& t, uint32_t crc, const unsigned char* p, std::size_t n) {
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

// Folding with carry-less multiplication: four 16-byte lanes are carried 64 bytes forward at a time
// (a lane's value times x^512 mod P, split into its two 64-bit halves), then joined, and the last
// 16-byte value, congruent to everything before it, finishes through the tables. The register value
// so far is XORed into the first bytes, which is what a starting value means for a CRC.

// x^k mod P in normal form.
constexpr uint64_t xPowMod(int k, CrcParams s) {
    uint64_t r = 1;
    for (int i = 0; i < k; ++i) {
        r <<= 1;
        if (r & (uint64_t{1} << s.width))
            r ^= s.poly;
    }
    return r;
}

constexpr uint64_t reflect64(uint64_t v) {
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        r |= ((v >> i) & 1u) << (63 - i);
    return r;
}

// Constants that carry a 16-byte value `bits` further: {for the low half, for the high half}.
// Forward order: a register bit i stands for x^i, so the halves take x^(bits) and x^(bits+64).
// Reflected order: bit i stands for x^(127-i), and the product of two reflected 64-bit values comes out
// one place short, which x^(bits+63) and x^(bits-1) make up.
struct FoldPair {
    uint64_t low, high;
};
constexpr FoldPair foldPair(int bits, CrcParams s) {
    if (s.reflected)
        return {reflect64(xPowMod(bits + 63, s)), reflect64(xPowMod(bits - 1, s))};
    return {xPowMod(bits, s), xPowMod(bits + 64, s)};
}

struct FoldConstants {
    FoldPair by512, by128;
};
constexpr FoldConstants foldConstants(CrcParams s) {
    return {foldPair(512, s), foldPair(128, s)};
}

constexpr FoldConstants kCrc16Fold = foldConstants(kCrc16);
constexpr FoldConstants kCrc24Fold = foldConstants(kCrc24);
constexpr FoldConstants kCrc32Fold = foldConstants(kCrc32);

#ifdef KAVRINO_CRC_CLMUL

constexpr std::size_t kFoldMinimum = 128;

__attribute__((target("pclmul,ssse3"))) inline __m128i load(const unsigned char* p, bool reflected) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (reflected)
        return v;
    return _mm_shuffle_epi8(v, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

__attribute__((target("pclmul,ssse3"))) inline __m128i fold(__m128i v, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(v, k, 0x00), _mm_clmulepi64_si128(v, k, 0x11)), next);
}

// Takes the whole 16-byte blocks of p (n >= 64) and returns the 16 bytes that stand for them.
__attribute__((target("pclmul,ssse3"))) void foldBlocks(const FoldConstants& c, CrcParams s, uint32_t start,
                                                        const unsigned char* p, std::size_t n, unsigned char out[16]) {
    const __m128i k512 = _mm_set_epi64x(static_cast<long long>(c.by512.high), static_cast<long long>(c.by512.low));
    const __m128i k128 = _mm_set_epi64x(static_cast<long long>(c.by128.high), static_cast<long long>(c.by128.low));
    __m128i a = load(p, s.reflected), b = load(p + 16, s.reflected), d = load(p + 32, s.reflected),
            e = load(p + 48, s.reflected);
    // The starting register goes into the first message bits.
    a = _mm_xor_si128(a, s.reflected ? _mm_cvtsi32_si128(static_cast<int>(start))
                                     : _mm_set_epi64x(static_cast<long long>(uint64_t{start} << 32), 0));
    p += 64;
    n -= 64;
    for (; n >= 64; n -= 64, p += 64) {
        a = fold(a, k512, load(p, s.reflected));
        b = fold(b, k512, load(p + 16, s.reflected));
        d = fold(d, k512, load(p + 32, s.reflected));
        e = fold(e, k512, load(p + 48, s.reflected));
    }
    a = fold(a, k128, b);
    a = fold(a, k128, d);
    a = fold(a, k128, e);
    for (; n >= 16; n -= 16, p += 16)
        a = fold(a, k128, load(p, s.reflected));
    if (!s.reflected)
        a = _mm_shuffle_epi8(a, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
}

#endif

// `crc` is the register in the low bits (CRC-24: its low 24 bits).
uint32_t update(CrcParams s, const SliceTables& tables, [[maybe_unused]] const FoldConstants& folding, uint32_t crc,
                std::string_view bytes, Path path) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    const int shift = s.reflected ? 0 : 32 - s.width;
    crc <<= shift;
#ifdef KAVRINO_CRC_CLMUL
    if (path == Path::Best && n >= kFoldMinimum && hasCarrylessMultiply()) {
        unsigned char folded[16];
        const std::size_t whole = n & ~std::size_t{15};
        foldBlocks(folding, s, crc, p, whole, folded);
        crc = s.reflected ? reflectedTablesCrc(tables, 0, folded, 16) : forwardTablesCrc(tables, 0, folded, 16);
        p += whole;
        n -= whole;
    }
#endif
    crc = s.reflected ? reflectedTablesCrc(tables, crc, p, n) : forwardTablesCrc(tables, crc, p, n);
    return crc >> shift;
}

} // namespace

bool hasCarrylessMultiply() {
#ifdef KAVRINO_CRC_CLMUL
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    return has;
#else
    return false;
#endif
}

uint32_t crc16(uint32_t crc, std::string_view bytes, Path path) {
    return update(kCrc16, kCrc16Tables, kCrc16Fold, crc, bytes, path);
}
uint32_t crc24(uint32_t crc, std::string_view bytes, Path path) {
    return update(kCrc24, kCrc24Tables, kCrc24Fold, crc, bytes, path);
}
uint32_t crc32(uint32_t crc, std::string_view bytes, Path path) {
    return update(kCrc32, kCrc32Tables, kCrc32Fold, crc, bytes, path);
}

} // namespace crckernels

std::string CRC16String(std::string_view text) {
    return digesthex::hexNoLeadingZeros(crckernels::crc16(0, text));
}

uint32_t CRC24Bytes(std::string_view bytes) {
    return crckernels::crc24(0xB704CE, bytes);
}

std::string CRC24String(std::string_view text) {
    return digesthex::hexNoLeadingZeros(CRC24Bytes(text));
}

std::string CRC32String(std::string_view text) {
    return digesthex::hexNoLeadingZeros(crckernels::crc32(0xFFFFFFFFu, text) ^ 0xFFFFFFFFu);
}

} // namespace kavrino::engine
