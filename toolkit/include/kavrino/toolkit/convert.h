// The form toolkit's conversions: Windows-1252 bytes, leading numbers, rounding half to even, time formats.
#pragma once

#include <QString>
#include <QTime>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavrino::toolkit {

// Every character becomes one byte; one the code page cannot hold becomes '?'. Line breaks are kept as they are.
std::string toAnsi(const QString& text);
// The first character of text that toAnsi cannot carry as itself, as a whole code point (a UTF-16 pair is one
// character; a lone half is reported as that half); nothing when the whole text converts exactly.
std::optional<char32_t> firstNonAnsi(const QString& text);
// Every byte 0..255 becomes its Windows-1252 character (0x81, 0x8D, 0x8F, 0x90, 0x9D map to U+0081...).
QString fromAnsi(std::string_view bytes);

// The leading numeric value of a text: blanks skipped, reading stops where a number cannot go on, "" gives 0.
// "2.5" gives 2.5, " 12abc" 12, "-3" -3, "1e3" 1000, ".5" 0.5, "abc" 0.
double leadingValue(const QString& text);

class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Rounds half to even (2.5 -> 2, 3.5 -> 4); throws OverflowError outside [minValue, maxValue].
long long roundHalfEven(double value, long long minValue, long long maxValue);
int toInteger(double value); // 16-bit whole number, as the toolkit's Integer
long toLong(double value);   // 32-bit whole number
int toByte(double value);    // 0..255

// "hh:mm:ss", 24-hour, two digits each.
QString formatHms(const QTime& time);
// The seconds as two digits, "00".."59".
QString formatSs(const QTime& time);

} // namespace kavrino::toolkit
