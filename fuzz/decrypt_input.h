// Splits a fuzz input into a key, a group key, a flag and the text to decrypt.
#pragma once

#include "fuzz_check.h"

#include <kavrino/engine/cipher.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

struct DecryptInput {
    std::string key;
    std::string groupKey;
    int flag;
    std::string text;
};

inline DecryptInput splitInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    DecryptInput in;
    in.key = provider.ConsumeRandomLengthString(64);
    in.groupKey = provider.ConsumeRandomLengthString(400);
    in.flag = provider.ConsumeIntegral<int>();
    in.text = provider.ConsumeRemainingBytesAsString();
    return in;
}

// Decrypting gives at most four bytes per whole block and never a zero byte; the text's own bytes, with the
// zero bytes dropped, come back through encryption under the same keys.
inline void checkCipher(const DecryptInput& in, const std::string& blocks, const std::string& plain) {
    using namespace kavrino::engine;
    FUZZ_CHECK(plain.size() <= blocks.size() / 8 * 4);
    FUZZ_CHECK(plain.find('\0') == std::string::npos);

    std::string expected = in.text;
    std::erase(expected, '\0');
    FUZZ_CHECK(DecryptMessage(EncryptMessage(in.text, in.key, 0, in.groupKey), in.key, 0, in.groupKey) == expected);
    FUZZ_CHECK(DecryptMessage(EncryptMessage(in.text, in.key, 1, in.groupKey), in.key, 1, in.groupKey) == expected);
}
