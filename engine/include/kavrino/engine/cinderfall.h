// The letter format: cipher block text written with sixteen letters, groups of four reversed and shifted.
#pragma once

#include <string>
#include <string_view>

namespace kavrino::engine {

std::string CinderfallEncode(std::string_view hex);
std::string CinderfallDecode(std::string_view letters);

} // namespace kavrino::engine
