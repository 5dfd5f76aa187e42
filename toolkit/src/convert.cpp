#include <kavrino/toolkit/convert.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace kavrino::toolkit {

namespace {

// Windows-1252 0x80..0x9F; the five undefined codes keep their C1 control characters.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kNoByte = '?';

char ansiByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kNoByte;
}

} // namespace

std::string toAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the code page, not two
            out.push_back('?');
            continue;
        }
        out.push_back(ansiByte(c.unicode()));
    }
    return out;
}

std::optional<char32_t> firstNonAnsi(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            return QChar::surrogateToUcs4(c, text.at(i + 1));
        }
        if (c.isSurrogate() || (ansiByte(c.unicode()) == kNoByte && c != u'?')) {
            return c.unicode();
        }
    }
    return std::nullopt;
}

QString fromAnsi(std::string_view bytes) {
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    QChar* data = out.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        data[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

double leadingValue(const QString& text) {
    // Blanks (and tabs, line feeds) may stand anywhere before and inside the number, as the toolkit allows.
    std::string digits;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r')) {
            ++i;
        }
    };
    skipBlanks();
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        digits.push_back(static_cast<char>(text[i].unicode()));
        ++i;
    }
    bool seenDigit = false;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' || c == u'\t') {
            continue;
        }
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            digits.push_back(static_cast<char>(c.unicode()));
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            digits.push_back('.');
            seenPoint = true;
        } else {
            break;
        }
    }
    if (seenDigit && i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+')) {
            exponent.push_back(static_cast<char>(text[j].unicode()));
            ++j;
        }
        bool expDigit = false;
        while (j < text.size() && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            exponent.push_back(static_cast<char>(text[j].unicode()));
            ++j;
            expDigit = true;
        }
        if (expDigit) {
            digits += exponent;
        }
    }
    if (!seenDigit) {
        return 0.0;
    }
    const double value = std::strtod(digits.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

long long roundHalfEven(double value, long long minValue, long long maxValue) {
    if (!std::isfinite(value)) {
        throw OverflowError("Overflow");
    }
    const double rounded = std::nearbyint(value); // the default rounding mode is to nearest, ties to even
    if (rounded < static_cast<double>(minValue) || rounded > static_cast<double>(maxValue)) {
        throw OverflowError("Overflow");
    }
    return static_cast<long long>(rounded);
}

int toInteger(double value) {
    return static_cast<int>(roundHalfEven(value, -32768, 32767));
}
long toLong(double value) {
    return static_cast<long>(roundHalfEven(value, -2147483648LL, 2147483647LL));
}
int toByte(double value) {
    return static_cast<int>(roundHalfEven(value, 0, 255));
}

QString formatHms(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}
QString formatSs(const QTime& time) {
    return time.toString(QStringLiteral("ss"));
}

} // namespace kavrino::toolkit
