// The message block cipher. The group key is passed in: "0" and "" both mean none.
#pragma once

#include <string>
#include <string_view>

namespace kavrino::engine {

// Cipher block text (8 uppercase hex digits per block of four bytes); flag != 0 returns letter text.
std::string EncryptMessage(std::string_view text, std::string_view key, int flag, std::string_view groupKey);
// flag == 1 takes letter text, any other flag cipher block text. Never fails; a wrong key gives other bytes.
std::string DecryptMessage(std::string_view cipher, std::string_view key, int flag, std::string_view groupKey);

// The Standard text of a message in one pass, without the hex text in between:
// EncryptToStandard == Base64Encode(HexToBytes(EncryptMessage(text, key, 0, groupKey))) and
// DecryptFromStandard == DecryptMessage(BytesToHex(Base64Decode(standard)), key, 0, groupKey).
std::string EncryptToStandard(std::string_view text, std::string_view key, std::string_view groupKey);
std::string DecryptFromStandard(std::string_view standard, std::string_view key, std::string_view groupKey);

} // namespace kavrino::engine
