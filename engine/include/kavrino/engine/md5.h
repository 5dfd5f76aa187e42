// MD5 (RFC 1321) as 32 uppercase hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace kavrino::engine {

std::string MD5String(std::string_view text);
std::string MD5Bytes(std::string_view bytes);

} // namespace kavrino::engine
