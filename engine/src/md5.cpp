/*
 * Computes the MD5 digest of a byte string and returns it as 32 hex digits. MD5Bytes feeds each
 * whole 64-byte block of the input into transform straight from the caller's buffer. It then
 * builds the padded tail in a local buffer of one or two blocks and feeds that in as well.
 * transform folds one block into the four-word State, which starts at the standard MD5 initial
 * values and is the only thing carried from block to block. MD5String is the same computation
 * under a second name.
 */
#include <kavrino/engine/md5.h>

#include "digest_hex.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kavrino::engine {
namespace {

// The running digest. Each transform call adds its block's result into these four words, and after
// the last block they are the digest.
struct State {
    uint32_t a = 0x67452301u, b = 0xEFCDAB89u, c = 0x98BADCFEu, d = 0x10325476u;
};

// Reads the i-th little-endian 32-bit word of a block. memcpy avoids an unaligned read, and on
// big-endian hosts the bytes are swapped so the value is the same on every host.
inline uint32_t word(const unsigned char* p, int i) {
    uint32_t v;
    std::memcpy(&v, p + 4 * i, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

// The four round functions, written so that the compiler keeps the dependency chains short:
// F as ((c ^ d) & b) ^ d, and G as two disjoint terms added separately.
#define KAV_MD5_F(a, b, c, d, x, s, k) ((a) = (b) + std::rotl((a) + ((((c) ^ (d)) & (b)) ^ (d)) + (x) + (k), s))
#define KAV_MD5_G(a, b, c, d, x, s, k) ((a) = (b) + std::rotl((a) + (x) + (k) + ((c) & ~(d)) + ((b) & (d)), s))
#define KAV_MD5_H(a, b, c, d, x, s, k) ((a) = (b) + std::rotl((a) + ((b) ^ (c) ^ (d)) + (x) + (k), s))
#define KAV_MD5_I(a, b, c, d, x, s, k) ((a) = (b) + std::rotl((a) + ((c) ^ ((b) | ~(d))) + (x) + (k), s))

// Runs the 64 steps on the 64-byte block at p, all of which must be readable. The sixteen words
// are loaded once up front because each is used four times, once per round, in a different order
// each round.
void transform(State& st, const unsigned char* p) {
    const uint32_t x0 = word(p, 0), x1 = word(p, 1), x2 = word(p, 2), x3 = word(p, 3), x4 = word(p, 4), x5 = word(p, 5),
                   x6 = word(p, 6), x7 = word(p, 7), x8 = word(p, 8), x9 = word(p, 9), x10 = word(p, 10),
                   x11 = word(p, 11), x12 = word(p, 12), x13 = word(p, 13), x14 = word(p, 14), x15 = word(p, 15);
    // Works on copies so the values from before this block can be added back at the end.
    uint32_t a = st.a, b = st.b, c = st.c, d = st.d;

    // Each step updates one word, and the argument order rotates by one each step, so every four
    // steps touch each word once. The shift amounts repeat in groups of four within a round.
    KAV_MD5_F(a, b, c, d, x0, 7, 0xD76AA478u);
    KAV_MD5_F(d, a, b, c, x1, 12, 0xE8C7B756u);
    KAV_MD5_F(c, d, a, b, x2, 17, 0x242070DBu);
    KAV_MD5_F(b, c, d, a, x3, 22, 0xC1BDCEEEu);
    KAV_MD5_F(a, b, c, d, x4, 7, 0xF57C0FAFu);
    KAV_MD5_F(d, a, b, c, x5, 12, 0x4787C62Au);
    KAV_MD5_F(c, d, a, b, x6, 17, 0xA8304613u);
    KAV_MD5_F(b, c, d, a, x7, 22, 0xFD469501u);
    KAV_MD5_F(a, b, c, d, x8, 7, 0x698098D8u);
    KAV_MD5_F(d, a, b, c, x9, 12, 0x8B44F7AFu);
    KAV_MD5_F(c, d, a, b, x10, 17, 0xFFFF5BB1u);
    KAV_MD5_F(b, c, d, a, x11, 22, 0x895CD7BEu);
    KAV_MD5_F(a, b, c, d, x12, 7, 0x6B901122u);
    KAV_MD5_F(d, a, b, c, x13, 12, 0xFD987193u);
    KAV_MD5_F(c, d, a, b, x14, 17, 0xA679438Eu);
    KAV_MD5_F(b, c, d, a, x15, 22, 0x49B40821u);

    KAV_MD5_G(a, b, c, d, x1, 5, 0xF61E2562u);
    KAV_MD5_G(d, a, b, c, x6, 9, 0xC040B340u);
    KAV_MD5_G(c, d, a, b, x11, 14, 0x265E5A51u);
    KAV_MD5_G(b, c, d, a, x0, 20, 0xE9B6C7AAu);
    KAV_MD5_G(a, b, c, d, x5, 5, 0xD62F105Du);
    KAV_MD5_G(d, a, b, c, x10, 9, 0x02441453u);
    KAV_MD5_G(c, d, a, b, x15, 14, 0xD8A1E681u);
    KAV_MD5_G(b, c, d, a, x4, 20, 0xE7D3FBC8u);
    KAV_MD5_G(a, b, c, d, x9, 5, 0x21E1CDE6u);
    KAV_MD5_G(d, a, b, c, x14, 9, 0xC33707D6u);
    KAV_MD5_G(c, d, a, b, x3, 14, 0xF4D50D87u);
    KAV_MD5_G(b, c, d, a, x8, 20, 0x455A14EDu);
    KAV_MD5_G(a, b, c, d, x13, 5, 0xA9E3E905u);
    KAV_MD5_G(d, a, b, c, x2, 9, 0xFCEFA3F8u);
    KAV_MD5_G(c, d, a, b, x7, 14, 0x676F02D9u);
    KAV_MD5_G(b, c, d, a, x12, 20, 0x8D2A4C8Au);

    KAV_MD5_H(a, b, c, d, x5, 4, 0xFFFA3942u);
    KAV_MD5_H(d, a, b, c, x8, 11, 0x8771F681u);
    KAV_MD5_H(c, d, a, b, x11, 16, 0x6D9D6122u);
    KAV_MD5_H(b, c, d, a, x14, 23, 0xFDE5380Cu);
    KAV_MD5_H(a, b, c, d, x1, 4, 0xA4BEEA44u);
    KAV_MD5_H(d, a, b, c, x4, 11, 0x4BDECFA9u);
    KAV_MD5_H(c, d, a, b, x7, 16, 0xF6BB4B60u);
    KAV_MD5_H(b, c, d, a, x10, 23, 0xBEBFBC70u);
    KAV_MD5_H(a, b, c, d, x13, 4, 0x289B7EC6u);
    KAV_MD5_H(d, a, b, c, x0, 11, 0xEAA127FAu);
    KAV_MD5_H(c, d, a, b, x3, 16, 0xD4EF3085u);
    KAV_MD5_H(b, c, d, a, x6, 23, 0x04881D05u);
    KAV_MD5_H(a, b, c, d, x9, 4, 0xD9D4D039u);
    KAV_MD5_H(d, a, b, c, x12, 11, 0xE6DB99E5u);
    KAV_MD5_H(c, d, a, b, x15, 16, 0x1FA27CF8u);
    KAV_MD5_H(b, c, d, a, x2, 23, 0xC4AC5665u);

    KAV_MD5_I(a, b, c, d, x0, 6, 0xF4292244u);
    KAV_MD5_I(d, a, b, c, x7, 10, 0x432AFF97u);
    KAV_MD5_I(c, d, a, b, x14, 15, 0xAB9423A7u);
    KAV_MD5_I(b, c, d, a, x5, 21, 0xFC93A039u);
    KAV_MD5_I(a, b, c, d, x12, 6, 0x655B59C3u);
    KAV_MD5_I(d, a, b, c, x3, 10, 0x8F0CCC92u);
    KAV_MD5_I(c, d, a, b, x10, 15, 0xFFEFF47Du);
    KAV_MD5_I(b, c, d, a, x1, 21, 0x85845DD1u);
    KAV_MD5_I(a, b, c, d, x8, 6, 0x6FA87E4Fu);
    KAV_MD5_I(d, a, b, c, x15, 10, 0xFE2CE6E0u);
    KAV_MD5_I(c, d, a, b, x6, 15, 0xA3014314u);
    KAV_MD5_I(b, c, d, a, x13, 21, 0x4E0811A1u);
    KAV_MD5_I(a, b, c, d, x4, 6, 0xF7537E82u);
    KAV_MD5_I(d, a, b, c, x11, 10, 0xBD3AF235u);
    KAV_MD5_I(c, d, a, b, x2, 15, 0x2AD7D2BBu);
    KAV_MD5_I(b, c, d, a, x9, 21, 0xEB86D391u);

    // Adding this block's result to the previous state, rather than replacing it, is what chains
    // each block into the next.
    st.a += a;
    st.b += b;
    st.c += c;
    st.d += d;
}

#undef KAV_MD5_F
#undef KAV_MD5_G
#undef KAV_MD5_H
#undef KAV_MD5_I

} // namespace

std::string MD5Bytes(std::string_view bytes) {
    State st;
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t count = bytes.size();
    // Whole blocks are hashed in place; only the remainder, 0 to 63 bytes, is copied.
    const std::size_t full = count / 64;
    for (std::size_t i = 0; i < full; ++i)
        transform(st, p + 64 * i);

    // Padding: 0x80, zeros, then the bit length modulo 2^64, least significant byte first.
    unsigned char block[128] = {};
    const std::size_t rest = count % 64;
    if (rest != 0)
        std::memcpy(block, p + 64 * full, rest);
    // rest is at most 63, so the marker byte always lands in the first block.
    block[rest] = 0x80;
    // The 8-byte length must end a block and follow the marker. With rest 55 the marker is at byte
    // 55 and the length at 56..63, so one block is enough. With rest 56 the marker takes byte 56,
    // leaving too little room, so a second block is used and the length goes at 120..127.
    const std::size_t tail = rest < 56 ? 64 : 128;
    // The bit count wraps modulo 2^64 through the unsigned multiply.
    uint64_t bits = static_cast<uint64_t>(count) * 8;
    for (int i = 0; i < 8; ++i, bits >>= 8)
        block[tail - 8 + i] = static_cast<unsigned char>(bits & 0xFF);
    // The zero-initialised buffer supplies the zero padding between the marker and the length.
    transform(st, block);
    if (tail == 128)
        transform(st, block + 64);

    // Each state word is written as its four bytes lowest first, each byte high nibble before low,
    // so word a fills output characters 0..7.
    std::string out(32, '0');
    const uint32_t words[4] = {st.a, st.b, st.c, st.d};
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i) {
            const unsigned byte = (words[w] >> (8 * i)) & 0xFF;
            out[8 * w + 2 * i] = digesthex::kHexDigits[byte >> 4];
            out[8 * w + 2 * i + 1] = digesthex::kHexDigits[byte & 0xF];
        }
    return out;
}

// Text is hashed as its raw bytes, with no conversion.
std::string MD5String(std::string_view text) {
    return MD5Bytes(text);
}

} // namespace kavrino::engine
