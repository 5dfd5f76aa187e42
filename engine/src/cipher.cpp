#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/numbers.h>

#include "numbers_internal.h"

#include <bit>
#include <cstdint>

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

void writeWord(char* dst, uint32_t q) {
    for (int shift = 24, i = 0; shift >= 0; shift -= 8, i += 2) {
        const auto& pair = detail::ByteHexUpper[(q >> shift) & 0xFFU];
        dst[i] = pair[0];
        dst[i + 1] = pair[1];
    }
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
        writeWord(out.data() + i * 8, encrypt(w));
    }
    // The last block holds what is left, possibly nothing, and is always written.
    uint32_t last = 0;
    for (std::size_t j = whole * 4; j < text.size(); ++j) {
        last |= uint32_t{bytes[j]} << (8 * (j - whole * 4));
    }
    writeWord(out.data() + whole * 8, encrypt(last));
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
    std::string out;
    out.reserve(blocks * 4);
    for (std::size_t i = 0; i < blocks; ++i) {
        const uint32_t q = detail::readHex(cipher.substr(i * 8, 8));
        const uint32_t w = std::rotr(std::rotr(q ^ keys.p, keys.pRot) ^ keys.k, keys.kRot);
        // Low byte first; every zero byte is dropped, padding and plain text alike.
        for (int shift = 0; shift < 32; shift += 8) {
            const auto b = static_cast<char>((w >> shift) & 0xFFU);
            if (b != 0) {
                out.push_back(b);
            }
        }
    }
    return out;
}

} // namespace kavrino::engine
