// Numbers carried as binary ("0"/"1") and hexadecimal text, and the key-number rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavrino::engine {

std::string ReverseString(std::string_view s);
std::string DecToBin(double value, int width);
int32_t BinToDec(std::string_view bits);
// A negative value gives its 32-bit two's complement, eight digits.
std::string DecToHex(double value, int width);
int32_t HexToDec(std::string_view hex);
std::string HexToBin(std::string_view hex, int width);
std::string BinToHex(std::string_view bits, int width);
std::string RotateTextLeft(std::string_view s, int n);
std::string RotateTextRight(std::string_view s, int n);
std::string XorBits(std::string_view a, std::string_view b);
std::string AddHex(std::string_view a, std::string_view b, int width);
std::string SubHex(std::string_view a, std::string_view b, int width);
// Sum of the characters' positions in the key character table; code 0 adds nothing.
int32_t KeyToNumber(std::string_view key);
bool ContainsText(std::string_view text, std::string_view find);

} // namespace kavrino::engine
