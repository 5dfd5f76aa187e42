// Base64Decode on any bytes; and any bytes survive the way there and back.
#include "fuzz_check.h"

#include <kavrino/engine/standard.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Uses the same input three ways: as base64 text to decode, as bytes to encode, and as bytes to
// hex-encode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kavrino::engine;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string bytes = Base64Decode(input);
    // The decoder never gives more than three bytes per four input characters.
    FUZZ_CHECK(bytes.size() <= size / 4 * 3);
    const std::string again = Base64Encode(bytes);
    FUZZ_CHECK(Base64Decode(again) == bytes);

    FUZZ_CHECK(Base64Decode(Base64Encode(input)) == input);
    FUZZ_CHECK(HexToBytes(BytesToHex(input)) == input);
    // HexToBytes yields one byte per character pair even for non-hex input, dropping only an odd
    // last character.
    FUZZ_CHECK(HexToBytes(input).size() == size / 2);
    return 0;
}
