// The way back from letter text: DecryptMessage with flag 1 on any bytes.
#include "decrypt_input.h"

#include <kavrino/engine/cinderfall.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kavrino::engine;
    const DecryptInput in = splitInput(data, size);
    const std::string plain = DecryptMessage(in.text, in.key, 1, in.groupKey);
    checkCipher(in, CinderfallDecode(in.text), plain);
    return 0;
}
