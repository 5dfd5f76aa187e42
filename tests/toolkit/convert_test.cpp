/*
 * Tests for the toolkit's conversions. They cover text to and from a single-byte code page, where
 * byte 0x80 is the euro sign, and the check for characters outside it. They also cover reading a
 * number from the start of a string, rounding half to even with range checks that raise
 * OverflowError, and two-digit time formatting.
 */
#include <kavrino/toolkit/convert.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace kavrino::toolkit {
namespace {

TEST(Ansi, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // All 256 bytes map to 256 characters and back to the same bytes.
    const QString text = fromAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toAnsi(text), all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    // A byte with no assigned character, such as 0x81, keeps the C1 control at the same number.
    EXPECT_EQ(text.at(0x81), QChar(0x0081));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    EXPECT_EQ(text.at(0xE9), QChar(0x00E9));
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeOneQuestionMark) {
    EXPECT_EQ(toAnsi(QString::fromUtf8("a\u0416b")), "a?b");     // Cyrillic
    // A character outside the page gives one question mark, even when it takes two UTF-16 units.
    EXPECT_EQ(toAnsi(QString::fromUtf8("x\U0001F600y")), "x?y"); // one character, two UTF-16 units
    EXPECT_EQ(toAnsi(QString::fromUtf8("\u20AC\u2122\r\n")), "\x80\x99\r\n");
}

TEST(Ansi, FirstCharacterThatDoesNotConvertIsAWholeCodePoint) {
    constexpr long kNone = -1;
    const std::pair<QString, long> cases[] = {
        {QString(), kNone},
        {QStringLiteral("plain ? text\t\r\n"), kNone},
        {QStringLiteral("é€ß…ÿ\u0081\u009D"), kNone}, // the undefined codes keep their C1 characters
        {QStringLiteral("aЖb日"), 0x0416},
        {QStringLiteral("€Ω"), 0x03A9},
        {QStringLiteral("x😀Ж"), 0x1F600},                       // one character, not its first half
        {QStringLiteral("a") + QChar(0xD83D), 0xD83D},          // a high half at the end
        {QStringLiteral("a") + QChar(0xD83D) + u'b', 0xD83D},   // a high half before no low half
        {QString(QChar(0xDE00)) + QStringLiteral("😀"), 0xDE00}, // a low half first
        {QString(QChar(0x0080)), 0x0080},                       // a C1 character that 0x80 does not carry
        {QString(QChar(0xFFFD)), 0xFFFD},
    };
    // firstNonAnsi gives the first whole code point that does not convert. A lone surrogate half
    // is reported as itself, and no result means the whole text converts.
    for (const auto& [text, expected] : cases) {
        const std::optional<char32_t> found = firstNonAnsi(text);
        EXPECT_EQ(found ? static_cast<long>(*found) : kNone, expected) << text.toStdString();
    }
}

TEST(Ansi, ACharacterPassesTheCheckExactlyWhenItRoundTrips) {
    // Each of the 65536 UTF-16 units, lone surrogates included, passes the check exactly when it
    // survives a round trip.
    for (char32_t c = 0; c < 0x10000; ++c) {
        const QString text(QChar(static_cast<char16_t>(c)));
        EXPECT_EQ(!firstNonAnsi(text).has_value(), fromAnsi(toAnsi(text)) == text)
            << std::hex << static_cast<unsigned>(c);
    }
}

struct LeadingCase {
    const char* text;
    double value;
};

TEST(LeadingValue, ReadsAsFarAsANumberGoes) {
    // Leading whitespace is skipped and reading stops at the first character that cannot continue
    // a number. Blanks between digits are skipped ("1 2" is 12), a bare exponent is dropped ("1e"
    // is 1), and an out-of-range value reads as 0.
    const LeadingCase cases[] = {
        {"", 0},      {"abc", 0},  {"12", 12},    {"  12abc", 12}, {"-3", -3},     {"+4", 4},
        {"2.5", 2.5}, {".5", 0.5}, {"1e3", 1000}, {"1e", 1},       {"1.2.3", 1.2}, {"1 2", 12},
        {"\t7", 7},   {"-", 0},    {"3x4", 3},    {"0012", 12},    {"1e-2", 0.01}, {"1e999", 0},
    };
    for (const LeadingCase& c : cases) {
        EXPECT_DOUBLE_EQ(leadingValue(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
    }
}

TEST(Rounding, HalfGoesToEven) {
    const std::pair<double, long long> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(roundHalfEven(value, -100, 100), expected) << value;
    }
}

TEST(Rounding, OutOfRangeIsAnOverflow) {
    // The integer range is -32768 to 32767 after rounding. 32767.5 rounds to the even 32768 and
    // overflows, while -32768.5 rounds to the even -32768 and fits.
    EXPECT_EQ(toInteger(32767.4), 32767);
    EXPECT_EQ(toInteger(-32768.5), -32768);
    EXPECT_THROW(toInteger(32767.5), OverflowError);
    EXPECT_THROW(toInteger(-32768.6), OverflowError);
    EXPECT_EQ(toLong(2147483647.0), 2147483647L);
    // 2147483647.5 rounds to the even 2147483648, one past the long range.
    EXPECT_THROW(toLong(2147483647.5), OverflowError);
    EXPECT_EQ(toByte(254.5), 254);
    EXPECT_THROW(toByte(255.5), OverflowError); // rounds to 256
    // -0.6 rounds to -1, below the byte range of 0 to 255, while -0.5 rounds to 0.
    EXPECT_THROW(toByte(-0.6), OverflowError);
    EXPECT_EQ(toByte(-0.5), 0);
    // NaN and infinity have no integer value and are reported as overflow.
    EXPECT_THROW(toLong(std::numeric_limits<double>::quiet_NaN()), OverflowError);
    EXPECT_THROW(toLong(std::numeric_limits<double>::infinity()), OverflowError);
}

TEST(TimeFormats, TwoDigitsEach) {
    EXPECT_EQ(formatHms(QTime(7, 5, 3)), QStringLiteral("07:05:03"));
    EXPECT_EQ(formatHms(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
    EXPECT_EQ(formatSs(QTime(0, 0, 9)), QStringLiteral("09"));
    EXPECT_EQ(formatSs(QTime(13, 1, 42)), QStringLiteral("42"));
}

} // namespace
} // namespace kavrino::toolkit
