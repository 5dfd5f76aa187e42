// CRC-16/ARC, CRC-24/OPENPGP and CRC-32/ISO-HDLC as uppercase hexadecimal without leading zeros.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavrino::engine {

std::string CRC16String(std::string_view text);
std::string CRC24String(std::string_view text);
uint32_t CRC24Bytes(std::string_view bytes);
std::string CRC32String(std::string_view text);

} // namespace kavrino::engine
