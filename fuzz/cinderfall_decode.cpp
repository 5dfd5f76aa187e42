// CinderfallDecode on any bytes gives whole groups of uppercase hex digits, which survive the way there and back.
#include "fuzz_check.h"

#include <kavrino/engine/cinderfall.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kavrino::engine;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string hex = CinderfallDecode(input);
    FUZZ_CHECK(hex.size() % 4 == 0 && hex.size() <= size);
    for (const char c : hex) {
        FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    }
    FUZZ_CHECK(CinderfallDecode(CinderfallEncode(hex)) == hex);
    FUZZ_CHECK(CinderfallEncode(input).size() == size / 4 * 4);
    return 0;
}
