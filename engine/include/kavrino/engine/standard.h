// The "Standard" format: cipher block text as bytes, written as base64.
#pragma once

#include <string>
#include <string_view>

namespace kavrino::engine {

std::string HexToBytes(std::string_view hex);
std::string BytesToHex(std::string_view bytes);
std::string Base64Encode(std::string_view bytes);
// Skips every character outside the alphabet; never fails.
std::string Base64Decode(std::string_view text);

} // namespace kavrino::engine
