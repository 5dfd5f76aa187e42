// The message block cipher. The group key is passed in: "0" and "" both mean none.
#pragma once

#include <string>
#include <string_view>

namespace kavrino::engine {

// Cipher block text (8 uppercase hex digits per block of four bytes); flag != 0 returns letter text.
std::string EncryptMessage(std::string_view text, std::string_view key, int flag, std::string_view groupKey);
// flag == 1 takes letter text, any other flag cipher block text. Never fails; a wrong key gives other bytes.
std::string DecryptMessage(std::string_view cipher, std::string_view key, int flag, std::string_view groupKey);

} // namespace kavrino::engine
