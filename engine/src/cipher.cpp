#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/numbers.h>

#include "numbers_internal.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kavrino::engine {

namespace {

struct Keys {
    uint32_t k;
    int kRot;
    uint32_t p;
    int pRot;
};

// A rotation count is the key's length taken mod 32, so a key of any length works (a word rotates by r mod 32).
int rotationOf(std::string_view key) {
    return static_cast<int>(key.size() % 32);
}

Keys keysFor(std::string_view key, std::string_view groupKey) {
    Keys keys{7351, 19, 0, 0};
    if (!key.empty()) {
        keys.k = static_cast<uint32_t>(KeyToNumber(key));
        keys.kRot = rotationOf(key);
    }
    if (!groupKey.empty() && groupKey != "0") {
        keys.p = static_cast<uint32_t>(KeyToNumber(groupKey));
        keys.pRot = rotationOf(groupKey);
    }
    return keys;
}

} // namespace

std::string EncryptMessage(std::string_view text, std::string_view key, int flag, std::string_view groupKey) {
    const Keys keys = keysFor(key, groupKey);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t whole = text.size() / 4;
    std::string out((whole + 1) * 8, '\0');
    auto encrypt = [&keys](uint32_t w) { return std::rotl(std::rotl(w, keys.kRot) ^ keys.k, keys.pRot) ^ keys.p; };
    for (std::size_t i = 0; i < whole; ++i) {
        const unsigned char* c = bytes + i * 4;
        const uint32_t w = uint32_t{c[0]} | (uint32_t{c[1]} << 8) | (uint32_t{c[2]} << 16) | (uint32_t{c[3]} << 24);
        detail::writeHex8(out.data() + i * 8, encrypt(w));
    }
    // The last block holds what is left, possibly nothing, and is always written.
    uint32_t last = 0;
    for (std::size_t j = whole * 4; j < text.size(); ++j) {
        last |= uint32_t{bytes[j]} << (8 * (j - whole * 4));
    }
    detail::writeHex8(out.data() + whole * 8, encrypt(last));
    if (flag != 0) {
        return CinderfallEncode(out);
    }
    return out;
}

std::string DecryptMessage(std::string_view cipher, std::string_view key, int flag, std::string_view groupKey) {
    const Keys keys = keysFor(key, groupKey);
    std::string letters;
    if (flag == 1) {
        letters = CinderfallDecode(cipher);
        cipher = letters;
    }
    const std::size_t blocks = cipher.size() / 8;
    std::string out(blocks * 4, '\0');
    char* dst = out.data();
    for (std::size_t i = 0; i < blocks; ++i) {
        const char* block = cipher.data() + i * 8;
        uint32_t q;
        if (!detail::readHex8(block, q)) {
            q = detail::readHex({block, 8});
        }
        const uint32_t w = std::rotr(std::rotr(q ^ keys.p, keys.pRot) ^ keys.k, keys.kRot);
        // Low byte first; every zero byte is dropped, padding and plain text alike.
        if (((w - 0x01010101U) & ~w & 0x80808080U) == 0) {
            const std::array<char, 4> bytes = {static_cast<char>(w), static_cast<char>(w >> 8),
                                               static_cast<char>(w >> 16), static_cast<char>(w >> 24)};
            std::memcpy(dst, bytes.data(), 4);
            dst += 4;
            continue;
        }
        for (int shift = 0; shift < 32; shift += 8) {
            const auto b = static_cast<char>((w >> shift) & 0xFFU);
            *dst = b;
            dst += b != 0 ? 1 : 0;
        }
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

} // namespace kavrino::engine
