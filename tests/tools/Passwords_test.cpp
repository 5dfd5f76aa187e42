/*
 * Checks the password tools against scripted random draws and fixed inputs. StreamPassword and
 * BruteForcePassword take queued values from SeededRandom and a counted yield callback. The tests
 * then cover the character-set builder, the SeenPasswords slots, slot rounding and refuseRun's
 * input checks. Both parameterised suites name each case by its name field, in the printed
 * parameter and in the generated test name.
 */
#include <kavrino/tools/Passwords.h>

#include <kavrino/toolkit/testing/doubles.h>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <vector>

using namespace kavrino;
using kavrino::toolkit::testing::SeededRandom;
using kavrino::tools::PassMethod;

namespace {

const QString kTen = QStringLiteral("abcdefghij");

// One scripted run. The draws are queued in order, two per piece, start first and then length: in
// CutToLength, 0.0 then 0.9 gives "abc", and the reverse order would start at "j".
struct StreamCase {
    const char* name;
    QString chars;
    int length;
    std::vector<double> draws;
    QString expected;
};

// gtest calls this to show a failing parameter by its case name instead of its raw bytes.
void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class StreamPasswordTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamPasswordTest, BuildsThePasswordFromPiecesOfTheSet) {
    const StreamCase& c = GetParam();
    SeededRandom random;
    random.queued.assign(c.draws.begin(), c.draws.end());
    int yields = 0;
    EXPECT_EQ(tools::StreamPassword(c.chars, c.length, random, [&] { ++yields; }), c.expected);
    // The run must take exactly as many draws as were queued, so an extra or skipped draw fails
    // here.
    EXPECT_EQ(random.draws, static_cast<int>(c.draws.size())) << "two draws per piece";
    // The yield callback must fire once for each piece, so the yield count is half the draws.
    EXPECT_EQ(yields, random.draws / 2) << "one yield per piece";
}

// CutToLength starts at 0.0 * 10 + 1 = 1 for 0.9 * 10 + 1 = 10 letters, cut to the 3 still needed.
// In PastTheEnd, 0.97 gives 10.7, rounded to 11, so the piece starts past "j" and adds nothing.
// Then 0.9 and 0.5 start at "j" for 6 letters, but only "j" is left. Then 0.0 and 0.0 add "a". The
// zero, negative and empty-set cases queue nothing, so they must draw and yield nothing.
INSTANTIATE_TEST_SUITE_P(Pieces, StreamPasswordTest,
                         ::testing::Values(
                             // 0.25 * 10 + 1 = 3.5 and 0.15 * 10 + 1 = 2.5: both round half to even.
                             StreamCase{"HalfToEven", kTen, 6, {0.25, 0.25, 0.15, 0.15}, QStringLiteral("defgbc")},
                             // A piece longer than the rest of the password is cut.
                             StreamCase{"CutToLength", kTen, 3, {0.0, 0.9}, QStringLiteral("abc")},
                             // A start past the end gives nothing; a piece running past the end is shorter.
                             StreamCase{"PastTheEnd", kTen, 2, {0.97, 0.5, 0.9, 0.5, 0.0, 0.0}, QStringLiteral("ja")},
                             StreamCase{"LengthZero", kTen, 0, {}, QString()},
                             StreamCase{"NegativeLength", kTen, -1, {}, QString()},
                             StreamCase{"EmptySet", QString(), 5, {}, QString()}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(BruteForcePassword, DrawsOneCharacterPerDrawUntilTheLength) {
    SeededRandom random;
    // With set "abc", 0.0 must pick "a", 0.5 and 0.34 pick "b", and 0.99 picks "c", one draw and
    // one yield per character.
    random.queued = {0.0, 0.5, 0.99, 0.34};
    int yields = 0;
    const QString pw = tools::BruteForcePassword(
        QStringLiteral("abc"), [] { return 4.0; }, random, [&] { ++yields; });
    EXPECT_EQ(pw, QStringLiteral("abcb"));
    EXPECT_EQ(yields, 4);
}

TEST(BruteForcePassword, ReadsTheLengthBeforeEveryCharacter) {
    SeededRandom random;
    int reads = 0;
    // The length drops from 5 to 2 after three characters: the password ends at the new length.
    const QString pw = tools::BruteForcePassword(
        QStringLiteral("x"), [&] { return ++reads <= 4 ? 5.0 : 2.0; }, random, [] {});
    // The callback answers 5 on its first four calls and 2 afterwards. Four draws are expected,
    // yet the result holds only two characters.
    EXPECT_EQ(pw, QStringLiteral("xx"));
    EXPECT_EQ(random.draws, 4);
}

// A length of 2.5 must give two characters and 0.5 none, as rounding half to even would give, and
// a negative length gives none.
TEST(BruteForcePassword, EndsForLengthsItCannotReachExactly) {
    SeededRandom random;
    const QString set = QStringLiteral("ab");
    EXPECT_EQ(tools::BruteForcePassword(
                  set, [] { return 2.5; }, random, [] {})
                  .size(),
              2);
    EXPECT_EQ(tools::BruteForcePassword(
                  set, [] { return 0.5; }, random, [] {}),
              QString());
    EXPECT_EQ(tools::BruteForcePassword(
                  set, [] { return -3.0; }, random, [] {}),
              QString());
    // Keeps the draw count so the empty-set call can be shown to draw nothing at all.
    const int before = random.draws;
    EXPECT_EQ(tools::BruteForcePassword(
                  QString(), [] { return 4.0; }, random, [] {}),
              QString());
    EXPECT_EQ(random.draws, before) << "nothing to draw from";
}

// Only spaces are removed. The tab stays, the empty box adds nothing, and repeated characters such
// as "11" are kept in box order.
TEST(CharacterSet, JoinsTheBoxesAndDropsBlanksOnly) {
    EXPECT_EQ(tools::characterSet({QStringLiteral("a b"), QString(), QStringLiteral(" \t!"), QStringLiteral("11")}),
              QStringLiteral("ab\t!11"));
}

// Two slots. An empty password matches while a slot is still free, so it stops matching once both
// are filled. Stored passwords come back in the order they were added.
TEST(SeenPasswords, EmptyPasswordMatchesAFreeSlot) {
    tools::SeenPasswords seen(2);
    EXPECT_TRUE(seen.matches(QString()));
    EXPECT_FALSE(seen.matches(QStringLiteral("Ab")));
    seen.add(QStringLiteral("Ab"));
    EXPECT_TRUE(seen.matches(QStringLiteral("Ab")));
    EXPECT_FALSE(seen.matches(QStringLiteral("ab"))) << "case-sensitive";
    EXPECT_TRUE(seen.matches(QString()));
    seen.add(QStringLiteral("cd"));
    EXPECT_FALSE(seen.matches(QString())) << "no slot left empty";
    EXPECT_EQ(seen.passwords(), QStringList({QStringLiteral("Ab"), QStringLiteral("cd")}));
}

// Halves go to the even neighbour, and the result is held to 0..9999.
TEST(SlotCount, RoundsHalfToEvenWithinTheLimits) {
    EXPECT_EQ(tools::slotCount(2.5), 2);
    EXPECT_EQ(tools::slotCount(3.5), 4);
    EXPECT_EQ(tools::slotCount(-4), 0);
    EXPECT_EQ(tools::slotCount(1e99), 9999);
}

// One set of form inputs as typed text. mentions is a piece the refusal message must contain.
struct RefusalCase {
    const char* name;
    QString maxResult, length, chars;
    PassMethod method;
    const char* mentions; // empty: the run may start
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefuseRunTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefuseRunTest, SaysWhichInputIsWrong) {
    const RefusalCase& c = GetParam();
    const auto refusal = tools::refuseRun(c.maxResult, c.length, c.chars, c.method);
    // mentions is a C string, so an empty one is told apart by its first character.
    if (*c.mentions == '\0') {
        EXPECT_FALSE(refusal.has_value()) << refusal.value_or(QString()).toStdString();
    } else {
        // ASSERT ends the test here, so refusal is never dereferenced when it holds no value.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_TRUE(refusal->contains(QLatin1String(c.mentions))) << refusal->toStdString();
    }
}

const QString kSet = QStringLiteral("abc");
const auto kStream = PassMethod::Stream;
const auto kBrute = PassMethod::BruteForce;

// Accepted maxima include "2.5", " 12x" and "9999". Empty, zero, ".5", negative, text and "1e5"
// maxima are refused. Length "1." passes, but ".5", "-1" and ":" are refused. An empty set is
// refused at length 1 but not at length 0. The 254-character cap applies to Stream only, and
// BruteForce accepts up to 32767.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RefuseRunTest,
    ::testing::Values(RefusalCase{"Defaults", "10", "6", kSet, kStream, ""},
                      RefusalCase{"Fraction", "2.5", "6", kSet, kStream, ""},
                      RefusalCase{"LeadingNumber", " 12x", "6", kSet, kStream, ""},
                      RefusalCase{"Largest", "9999", "99", kSet, kBrute, ""},
                      RefusalCase{"MaxEmpty", "", "6", kSet, kStream, "Max. Result must be a number from 1 to 9999"},
                      RefusalCase{"MaxZero", "0", "6", kSet, kStream, "Max. Result"},
                      RefusalCase{"MaxBelowOne", ".5", "6", kSet, kStream, "Max. Result"},
                      RefusalCase{"MaxNegative", "-3", "6", kSet, kStream, "Max. Result"},
                      RefusalCase{"MaxText", "abc", "6", kSet, kStream, "Max. Result"},
                      RefusalCase{"MaxHuge", "1e5", "6", kSet, kStream, "Max. Result"},
                      RefusalCase{"LengthZero", "10", "0", kSet, kStream, ""},
                      RefusalCase{"LengthPoint", "10", "1.", kSet, kStream, ""},
                      RefusalCase{"LengthFraction", "10", ".5", kSet, kBrute,
                                  "Length must be a whole number of characters from 0 to 99"},
                      RefusalCase{"LengthNegative", "10", "-1", kSet, kBrute, "Length"},
                      RefusalCase{"LengthNotANumber", "10", ":", kSet, kStream, "Length"},
                      RefusalCase{"OnlyBlanksRemoved", "10", "1", QString(), kStream, "no characters to draw from"},
                      RefusalCase{"EmptySetLengthZero", "10", "0", QString(), kBrute, ""},
                      RefusalCase{"StreamLongest", "10", "6", QString(254, u'x'), kStream, ""},
                      RefusalCase{"StreamTooLong", "10", "6", QString(255, u'x'), kStream, "at most 254 characters"},
                      RefusalCase{"StreamLongSetBruteForce", "10", "6", QString(255, u'x'), kBrute, ""},
                      RefusalCase{"BruteLongest", "10", "6", QString(32767, u'x'), kBrute, ""},
                      RefusalCase{"BruteTooLong", "10", "6", QString(32768, u'x'), kBrute, "at most 32767 characters"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
