#include <kavrino/engine/standard.h>

#include "numbers_internal.h"

namespace kavrino::engine {

std::string HexToBytes(std::string_view hex) {
    const std::size_t n = hex.size() / 2;
    std::string out(n, '\0');
    for (std::size_t k = 0; k < n; ++k) {
        const int high = detail::hexValue(hex[2 * k]);
        const int low = detail::hexValue(hex[2 * k + 1]);
        int value = 0;
        if (high >= 0) {
            value = low >= 0 ? high * 16 + low : high;
        }
        out[k] = static_cast<char>(value);
    }
    return out;
}

std::string BytesToHex(std::string_view bytes) {
    std::string out(bytes.size() * 2, '\0');
    char* dst = out.data();
    for (const char c : bytes) {
        const auto& pair = detail::ByteHexUpper[static_cast<unsigned char>(c)];
        *dst++ = pair[0];
        *dst++ = pair[1];
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    const std::size_t whole = bytes.size() / 3;
    const std::size_t rest = bytes.size() % 3;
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
    if (text.size() < 4) {
        return {};
    }
    // Each group needs four characters, so this holds every group the text can give.
    std::string out((text.size() / 4) * 3, '\0');
    std::size_t count = 0;
    int q[4] = {0, 0, 0, 0};
    int have = 0;
    for (const char c : text) {
        const int value = Base64DecodeTable[static_cast<unsigned char>(c)];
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
        count -= q[3] == 64 ? 1 : 0;
        count -= q[2] == 64 ? 1 : 0;
    }
    out.resize(count);
    return out;
}

} // namespace kavrino::engine
