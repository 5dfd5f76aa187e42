#include <kavrino/engine/cinderfall.h>
#include <kavrino/engine/cipher.h>
#include <kavrino/engine/numbers.h>
#include <kavrino/engine/standard.h>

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

    uint32_t encrypt(uint32_t w) const { return std::rotl(std::rotl(w, kRot) ^ k, pRot) ^ p; }
    uint32_t decrypt(uint32_t q) const { return std::rotr(std::rotr(q ^ p, pRot) ^ k, kRot); }
};

// A rotation count is the key's length taken mod 32, so a key of any length works (a word rotates by r mod 32).
int rotationOf(std::string_view key) {
    return static_cast<int>(key.size() % 32);
}

// The key number and rotation count of the empty key.
constexpr uint32_t kBuiltInKey = 7351;
constexpr int kBuiltInRotation = 19;

Keys keysFor(std::string_view key, std::string_view groupKey) {
    Keys keys{kBuiltInKey, kBuiltInRotation, 0, 0};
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

// Hands put(index, cipher word) every block of text: four characters, the first as the low byte. The last block
// holds what is left, possibly nothing, and is always there.
template <typename Put> std::size_t encryptBlocks(std::string_view text, const Keys& keys, Put put) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t whole = text.size() / 4;
    for (std::size_t i = 0; i < whole; ++i) {
        const unsigned char* c = bytes + i * 4;
        put(i, keys.encrypt(uint32_t{c[0]} | (uint32_t{c[1]} << 8) | (uint32_t{c[2]} << 16) | (uint32_t{c[3]} << 24)));
    }
    uint32_t last = 0;
    for (std::size_t j = whole * 4; j < text.size(); ++j) {
        last |= uint32_t{bytes[j]} << (8 * (j - whole * 4));
    }
    put(whole, keys.encrypt(last));
    return whole + 1;
}

// Writes the characters of a plain word, low byte first, dropping every zero byte (padding and plain text alike).
char* putPlainWord(char* dst, uint32_t w) {
    if (((w - 0x01010101U) & ~w & 0x80808080U) == 0) {
        const std::array<char, 4> bytes = {static_cast<char>(w), static_cast<char>(w >> 8), static_cast<char>(w >> 16),
                                           static_cast<char>(w >> 24)};
        std::memcpy(dst, bytes.data(), 4);
        return dst + 4;
    }
    for (int shift = 0; shift < 32; shift += 8) {
        const auto b = static_cast<char>((w >> shift) & 0xFFU);
        *dst = b;
        dst += b != 0 ? 1 : 0;
    }
    return dst;
}

} // namespace

std::string EncryptMessage(std::string_view text, std::string_view key, int flag, std::string_view groupKey) {
    std::string out((text.size() / 4 + 1) * 8, '\0');
    encryptBlocks(text, keysFor(key, groupKey),
                  [&out](std::size_t i, uint32_t q) { detail::writeHex8(out.data() + i * 8, q); });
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
    // Digits after the last whole block are ignored.
    const std::size_t blocks = cipher.size() / 8;
    std::string out(blocks * 4, '\0');
    char* dst = out.data();
    for (std::size_t i = 0; i < blocks; ++i) {
        const char* block = cipher.data() + i * 8;
        uint32_t q;
        if (!detail::readHex8(block, q)) {
            q = detail::readHex({block, 8});
        }
        dst = putPlainWord(dst, keys.decrypt(q));
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

std::string EncryptToStandard(std::string_view text, std::string_view key, std::string_view groupKey) {
    std::string words((text.size() / 4 + 1) * 4, '\0');
    encryptBlocks(text, keysFor(key, groupKey), [&words](std::size_t i, uint32_t q) {
        const std::array<char, 4> bytes = {static_cast<char>(q >> 24), static_cast<char>(q >> 16),
                                           static_cast<char>(q >> 8), static_cast<char>(q)};
        std::memcpy(words.data() + i * 4, bytes.data(), 4);
    });
    return Base64Encode(words);
}

std::string DecryptFromStandard(std::string_view standard, std::string_view key, std::string_view groupKey) {
    const Keys keys = keysFor(key, groupKey);
    const std::string words = Base64Decode(standard);
    const auto* src = reinterpret_cast<const unsigned char*>(words.data());
    // Bytes after the last whole word are ignored, as the digits after the last whole block.
    const std::size_t blocks = words.size() / 4;
    std::string out(blocks * 4, '\0');
    char* dst = out.data();
    for (std::size_t i = 0; i < blocks; ++i) {
        const unsigned char* b = src + i * 4;
        dst = putPlainWord(dst, keys.decrypt((uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) |
                                             uint32_t{b[3]}));
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

} // namespace kavrino::engine
