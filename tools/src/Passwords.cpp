/*
 * Draws random passwords from a character set in two ways, checks the run settings, and records
 * the passwords already produced. StreamPassword appends random slices of the set until the wanted
 * length is reached. BruteForcePassword adds one randomly placed character at a time and asks for
 * the target length again on every step. Both call the yield callback before each draw and use
 * clampedRound, so fractions beyond a range stop at its bound. refuseRun returns a message for the
 * first setting out of range, or nullopt when the run may go ahead, and SeenPasswords keeps
 * outputs both in order and in a lookup.
 */
#include <kavrino/tools/Passwords.h>

#include <kavrino/toolkit/convert.h>
#include <kavrino/toolkit/services.h>

#include <cmath>

namespace kavrino::tools {

namespace {

// Upper bound for Max. Result in refuseRun and for the count slotCount returns.
constexpr int kMaxResult = 9999;
// Upper bound for the Length setting in refuseRun.
constexpr int kMaxLength = 99;
// A piece of a "Stream" password is at most 255 characters long, so the set may hold 254.
constexpr int kMaxStreamSet = 254;
// The drawn position of a "Brute Force" character is a 16-bit whole number.
constexpr int kMaxBruteForceSet = 32767;

// A fraction rounded half to even, held inside [low, high] instead of overflowing.
long long clampedRound(double value, long long low, long long high) {
    // Values at or beyond either bound return that bound, so only values strictly inside the range
    // reach roundHalfEven.
    if (value <= static_cast<double>(low)) {
        return low;
    }
    if (value >= static_cast<double>(high)) {
        return high;
    }
    return toolkit::roundHalfEven(value, low, high);
}

// Whether the text starts with a number as the leading-number read takes it, rather than reading as 0
// for want of one.
bool startsWithNumber(const QString& text) {
    qsizetype i = 0;
    const auto blank = [&] { return i < text.size() && (text[i] == u' ' || text[i] == u'\t'); };
    // Leading spaces, tabs and line breaks are skipped, then at most one sign.
    while (blank() || (i < text.size() && (text[i] == u'\n' || text[i] == u'\r'))) {
        ++i;
    }
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            return true;
        }
        // Before the first digit, one decimal point and any spaces or tabs may appear, so " - . 5"
        // counts as a number. A second point, a letter, or reaching the end gives false, so "..5",
        // "-x" and "." do not.
        if (c == u'.' && !point) {
            point = true;
        } else if (!blank()) {
            return false;
        }
    }
    return false;
}

} // namespace

QString StreamPassword(const QString& chars, int length, toolkit::RandomSource& random, const YieldFn& yield) {
    QString r;
    // With an empty set no piece can add anything, so the loop below would never end.
    if (chars.isEmpty()) {
        return r;
    }
    const auto size = static_cast<double>(chars.size());
    while (r.size() < length) {
        yield();
        // Both draws become 1-based positions. With 10 characters, a draw of 0.34 gives 4.4, which
        // rounds to a start of 4; a draw of 0.55 gives 6.5, which rounds half to even to a count
        // of 6, so the piece of "ABCDEFGHIJ" is "DEFGHI".
        const double start = random.next() * size + 1;
        const double count = random.next() * size + 1;
        const long long from = clampedRound(start, 1, chars.size() + 1);
        const long long pieceLength = clampedRound(count, 0, chars.size() + 1);
        // A start of size + 1 adds nothing, and a piece running past the end is cut short by mid.
        if (from <= chars.size()) {
            r += QStringView(chars).mid(from - 1, pieceLength);
        }
        // The last piece may overshoot, so the result is cut back to exactly length.
        if (r.size() > length) {
            r.truncate(length);
        }
    }
    return r;
}

QString BruteForcePassword(const QString& chars, const std::function<double()>& targetLength,
                           toolkit::RandomSource& random, const YieldFn& yield) {
    QString pw;
    for (;;) {
        // The target is read again on every pass, so it may change during the run; a negative
        // target yields an empty string.
        const int want = wholeLength(targetLength());
        if (pw.size() >= want) {
            pw.truncate(want < 0 ? 0 : want);
            return pw;
        }
        if (chars.isEmpty()) {
            return pw;
        }
        yield();
        const auto position = static_cast<qsizetype>(std::floor(random.next() * static_cast<double>(chars.size())));
        // A position equal to the set's size, which a draw of 1.0 would give, adds nothing, and
        // the loop draws again.
        if (position < chars.size()) {
            pw += chars[position];
        }
    }
}

// Rounds half to even within the 16-bit signed range: 2.5 gives 2, and 40000 gives 32767.
int wholeLength(double value) {
    return static_cast<int>(clampedRound(value, -32768, 32767));
}

QString characterSet(const QStringList& boxes) {
    QString chars = boxes.join(QString());
    // Only spaces are removed, so tabs stay in the set; for example {"ab c", "d"} gives "abcd".
    chars.remove(u' ');
    return chars;
}

// Rounds into 0 to 9999, so 3.5 gives 4 and -2 gives 0.
int slotCount(double maxResult) {
    return static_cast<int>(clampedRound(maxResult, 0, kMaxResult));
}

// A negative count becomes 0 slots.
SeenPasswords::SeenPasswords(int slotCount) : slotCount_(slotCount < 0 ? 0 : slotCount) {
    inOrder_.reserve(slotCount_);
    lookup_.reserve(slotCount_);
}

bool SeenPasswords::matches(const QString& password) const {
    // An empty password counts as a match while fewer passwords than slots have been added; after
    // that, it matches only if it was actually added.
    if (password.isEmpty() && inOrder_.size() < slotCount_) {
        return true;
    }
    return lookup_.contains(password);
}

void SeenPasswords::add(const QString& password) {
    // inOrder_ takes every call, repeats included.
    inOrder_.append(password);
    lookup_.insert(password);
}

std::optional<QString> refuseRun(const QString& maxResultText, const QString& lengthText, const QString& chars,
                                 PassMethod method) {
    // leadingValue reads "12abc" as 12. Text such as "abc", which it reads as 0, is refused by
    // startsWithNumber.
    const double maxResult = toolkit::leadingValue(maxResultText);
    if (!startsWithNumber(maxResultText) || maxResult < 1 || maxResult > kMaxResult) {
        return QStringLiteral("Max. Result must be a number from 1 to %1.").arg(kMaxResult);
    }
    const double length = toolkit::leadingValue(lengthText);
    // Length must be whole, so "3.5" is refused.
    if (!startsWithNumber(lengthText) || length < 0 || length > kMaxLength || length != std::floor(length)) {
        return QStringLiteral("Length must be a whole number of characters from 0 to %1.").arg(kMaxLength);
    }
    // An empty set is allowed only when nothing is to be drawn.
    if (chars.isEmpty() && length >= 1) {
        return QStringLiteral("The combination holds no characters to draw from (blanks are never drawn). "
                              "Type at least one character other than a blank, or set Length to 0.");
    }
    if (method == PassMethod::Stream && chars.size() > kMaxStreamSet) {
        return QStringLiteral("The combination is too long for the Stream method: it may hold at most %1 "
                              "characters, blanks not counted (it holds %2).")
            .arg(kMaxStreamSet)
            .arg(chars.size());
    }
    if (method == PassMethod::BruteForce && chars.size() > kMaxBruteForceSet) {
        return QStringLiteral("The combination is too long for the Brute Force method: it may hold at most %1 "
                              "characters, blanks not counted (it holds %2).")
            .arg(kMaxBruteForceSet)
            .arg(chars.size());
    }
    return std::nullopt;
}

} // namespace kavrino::tools
