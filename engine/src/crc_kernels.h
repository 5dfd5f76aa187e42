// The CRC kernels behind the public functions, open to the tests so that each path can be checked
// whatever the processor picks.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavrino::engine::crckernels {

enum class Path { Best, TablesOnly };

// Each continues a register: CRC-16 and CRC-32 reflected in the low bits, CRC-24 in the low 24 bits.
uint32_t crc16(uint32_t crc, std::string_view bytes, Path path = Path::Best);
uint32_t crc24(uint32_t crc, std::string_view bytes, Path path = Path::Best);
uint32_t crc32(uint32_t crc, std::string_view bytes, Path path = Path::Best);

// True when this processor has the carry-less multiply that the fast path uses.
bool hasCarrylessMultiply();

} // namespace kavrino::engine::crckernels
