// The way back from Standard text: base64, then hex, then the cipher with any flag.
#include "decrypt_input.h"

#include <kavrino/engine/standard.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kavrino::engine;
    const DecryptInput in = splitInput(data, size);
    const std::string blocks = BytesToHex(Base64Decode(in.text));
    const std::string plain = DecryptMessage(blocks, in.key, in.flag == 1 ? 0 : in.flag, in.groupKey);
    checkCipher(in, blocks, plain);
    FUZZ_CHECK(DecryptFromStandard(in.text, in.key, in.groupKey) == DecryptMessage(blocks, in.key, 0, in.groupKey));
    FUZZ_CHECK(EncryptToStandard(in.text, in.key, in.groupKey) ==
               Base64Encode(HexToBytes(EncryptMessage(in.text, in.key, 0, in.groupKey))));
    // Any text straight into the cipher too: hex readers stop at the first non-digit of a block.
    const std::string raw = DecryptMessage(in.text, in.key, 0, in.groupKey);
    FUZZ_CHECK(raw.size() <= in.text.size() / 8 * 4);
    return 0;
}
