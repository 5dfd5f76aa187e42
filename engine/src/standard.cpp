/*
 * Converts between raw bytes, uppercase hex text and base64 text. The hex pair uses the shared
 * readers and writers from numbers_internal.h, taking eight hex digits (four bytes) per step while
 * the input allows and finishing byte by byte. Base64Encode runs Base64EncodeGroup on each
 * three-byte group, and Base64Decode reads characters through Base64DecodeTable. None of them
 * reports errors: bad hex digits are read leniently, and base64 characters with negative table
 * values are skipped.
 */
#include <kavrino/engine/standard.h>

#include "numbers_internal.h"

#include <cstring>

namespace kavrino::engine {

std::string HexToBytes(std::string_view hex) {
    // An odd final digit is ignored, so the result is always half the text length, rounded down.
    const std::size_t n = hex.size() / 2;
    std::string out(n, '\0');
    std::size_t k = 0;
    // Fast path of four bytes per step. It ends for good at the first group that holds a non-hex
    // digit, and the byte loop below takes over from there.
    for (uint32_t word; k + 4 <= n && detail::readHex8(hex.data() + 2 * k, word); k += 4) {
        const std::array<char, 4> bytes = {static_cast<char>(word >> 24), static_cast<char>(word >> 16),
                                           static_cast<char>(word >> 8), static_cast<char>(word)};
        std::memcpy(out.data() + k, bytes.data(), 4);
    }
    for (; k < n; ++k) {
        const int high = detail::hexValue(hex[2 * k]);
        const int low = detail::hexValue(hex[2 * k + 1]);
        int value = 0;
        // A bad high digit gives 0, and a bad low digit keeps the high digit alone, so "4G" gives
        // byte 4, not 0x40.
        if (high >= 0) {
            value = low >= 0 ? high * 16 + low : high;
        }
        out[k] = static_cast<char>(value);
    }
    return out;
}

std::string BytesToHex(std::string_view bytes) {
    std::string out(bytes.size() * 2, '\0');
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    char* dst = out.data();
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4, dst += 8) {
        // Packing the four bytes most significant first makes writeHex8 print them in input order.
        const uint32_t word = (uint32_t{src[i]} << 24) | (uint32_t{src[i + 1]} << 16) | (uint32_t{src[i + 2]} << 8) |
                              uint32_t{src[i + 3]};
        detail::writeHex8(dst, word);
    }
    for (; i < bytes.size(); ++i) {
        const auto& pair = detail::ByteHexUpper[src[i]];
        *dst++ = pair[0];
        *dst++ = pair[1];
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    const std::size_t whole = bytes.size() / 3;
    const std::size_t rest = bytes.size() % 3;
    // Output is always a whole number of four-character groups: 5 bytes give one full group and
    // one partial group, 8 characters in all.
    std::string out((whole + (rest != 0 ? 1 : 0)) * 4, '\0');
    const auto* src = reinterpret_cast<const uint8_t*>(bytes.data());
    char* dst = out.data();
    std::array<uint8_t, 4> group{};
    for (std::size_t j = 0; j < whole; ++j, src += 3, dst += 4) {
        group = {src[0], src[1], src[2], 0};
        Base64EncodeGroup(group);
        dst[0] = static_cast<char>(group[0]);
        dst[1] = static_cast<char>(group[1]);
        dst[2] = static_cast<char>(group[2]);
        dst[3] = static_cast<char>(group[3]);
    }
    if (rest != 0) {
        // A partial group is zero-filled. The output characters that carry no input bits become
        // "=": two when one byte is left, one when two are left.
        group = {src[0], rest == 2 ? src[1] : uint8_t{0}, 0, 0};
        Base64EncodeGroup(group);
        dst[0] = static_cast<char>(group[0]);
        dst[1] = static_cast<char>(group[1]);
        dst[2] = rest == 2 ? static_cast<char>(group[2]) : '=';
        dst[3] = '=';
    }
    return out;
}

std::string Base64Decode(std::string_view text) {
    // Fewer than four characters can't make a group, so the result is empty.
    if (text.size() < 4) {
        return {};
    }
    // Each group needs four characters, so this holds every group the text can give.
    std::string out((text.size() / 4) * 3, '\0');
    std::size_t count = 0;
    int q[4] = {0, 0, 0, 0};
    int have = 0;
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        // Four alphabet characters at a group start: no skipping, no "=".
        if (have == 0 && i + 4 <= size) {
            const int v0 = Base64DecodeTable[src[i]];
            const int v1 = Base64DecodeTable[src[i + 1]];
            const int v2 = Base64DecodeTable[src[i + 2]];
            const int v3 = Base64DecodeTable[src[i + 3]];
            // All four values fit in six bits only if none is negative or 64, so one test rules
            // out both skipped characters and "=".
            if (((v0 | v1 | v2 | v3) & ~0x3F) == 0) {
                out[count] = static_cast<char>((v0 << 2) | (v1 >> 4));
                out[count + 1] = static_cast<char>(((v1 & 0xF) << 4) | (v2 >> 2));
                out[count + 2] = static_cast<char>(((v2 & 0x3) << 6) | v3);
                count += 3;
                i += 4;
                continue;
            }
        }
        // Characters with a negative table value are skipped and fill no slot.
        const int value = Base64DecodeTable[src[i++]];
        if (value < 0) {
            continue;
        }
        q[have++] = value;
        if (have < 4) {
            continue;
        }
        have = 0;
        // "=" is 64: as the first or second value its bits fall outside every byte, so it counts as 0.
        out[count] = static_cast<char>(((q[0] << 2) & 0xFF) | ((q[1] >> 4) & 0x3));
        out[count + 1] = static_cast<char>(((q[1] & 0xF) << 4) | ((q[2] >> 2) & 0xF));
        out[count + 2] = static_cast<char>(((q[2] & 0x3) << 6) | q[3]);
        count += 3;
        // Each "=" in the last two slots drops one byte. Values {16, 16, 64, 64} write three bytes
        // but keep only the first, 0x41.
        count -= q[3] == 64 ? 1 : 0;
        count -= q[2] == 64 ? 1 : 0;
    }
    // Trims to the bytes actually produced. A trailing partial group of fewer than four values is
    // dropped.
    out.resize(count);
    return out;
}

} // namespace kavrino::engine
