// The key notation on any text: parseKeys never crashes or hangs, and what it reads, written back in the notation,
// reads the same; literalKeystrokes of any text (lone surrogate halves included) types exactly that text.
#include "fuzz_check.h"

#include <kavrino/toolkit/keys.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using kavrino::toolkit::KeyStroke;
using Special = KeyStroke::Special;

// Gives the name used inside braces when a special key is written back as notation. None has no
// name and gives an empty string.
QString nameOf(Special special) {
    switch (special) {
    case Special::Enter:
        return QStringLiteral("Enter");
    case Special::Tab:
        return QStringLiteral("Tab");
    case Special::Backspace:
        return QStringLiteral("BS");
    case Special::Delete:
        return QStringLiteral("Del");
    case Special::Escape:
        return QStringLiteral("Esc");
    case Special::Home:
        return QStringLiteral("Home");
    case Special::End:
        return QStringLiteral("End");
    case Special::Left:
        return QStringLiteral("Left");
    case Special::Right:
        return QStringLiteral("Right");
    case Special::Up:
        return QStringLiteral("Up");
    case Special::Down:
        return QStringLiteral("Down");
    case Special::PageUp:
        return QStringLiteral("PgUp");
    case Special::PageDown:
        return QStringLiteral("PgDn");
    case Special::Insert:
        return QStringLiteral("Ins");
    case Special::None:
        break;
    }
    return {};
}

// Writes strokes back in the notation. Each stroke gets "+", "^" and "%" in front for shift,
// control and alt, then either its character through literalKey or its key name in braces.
QString notation(const std::vector<KeyStroke>& strokes) {
    QString out;
    for (const KeyStroke& stroke : strokes) {
        out += QString(stroke.shift ? "+" : "") + (stroke.control ? "^" : "") + (stroke.alt ? "%" : "");
        if (stroke.special == Special::None) {
            out += kavrino::toolkit::literalKey(stroke.character);
        } else {
            out += u'{' + nameOf(stroke.special) + u'}';
        }
    }
    return out;
}

// Each stroke must use at least one character of the text, and a special key must carry no
// character. Writing the strokes back and parsing them again must give the same strokes.
void checkParse(const QString& keys) {
    const std::vector<KeyStroke> strokes = kavrino::toolkit::parseKeys(keys);
    FUZZ_CHECK(strokes.size() <= static_cast<std::size_t>(keys.size()));
    for (const KeyStroke& stroke : strokes) {
        FUZZ_CHECK(stroke.special == Special::None || stroke.character.isNull());
    }
    FUZZ_CHECK(kavrino::toolkit::parseKeys(notation(strokes)) == strokes);
}

// Each keystroke string types its characters, plain, in order; together they type the text.
void checkLiteral(const QString& text) {
    const QStringList keys = kavrino::toolkit::literalKeystrokes(text);
    FUZZ_CHECK(keys.isEmpty() == text.isEmpty());
    // Text with a "+" must come back as one keystroke string per UTF-16 unit. Text without one
    // comes back as at most one string.
    FUZZ_CHECK(!text.contains(u'+') || keys.size() == text.size());
    FUZZ_CHECK(text.contains(u'+') || keys.size() <= 1);
    QString typed;
    for (const QString& k : keys) {
        const std::vector<KeyStroke> strokes = kavrino::toolkit::parseKeys(k);
        FUZZ_CHECK(!text.contains(u'+') || strokes.size() == 1);
        for (const KeyStroke& stroke : strokes) {
            FUZZ_CHECK(stroke.special == Special::None && !stroke.shift && !stroke.control && !stroke.alt);
            typed += stroke.character;
        }
    }
    FUZZ_CHECK(typed == text);
}

} // namespace

// Each input is tried as Latin-1, as UTF-8 and as raw UTF-16. Only the Latin-1 and UTF-16 forms
// also go through checkLiteral.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    const QString latin1 = QString::fromLatin1(chars, length);
    // Copies the input bytes directly as UTF-16 code units in host byte order. Odd-length input
    // drops its last byte, and lone surrogate halves can occur.
    QString utf16(length / 2, Qt::Uninitialized);
    std::memcpy(utf16.data(), data, static_cast<std::size_t>(utf16.size()) * sizeof(QChar));
    checkParse(latin1);
    checkParse(QString::fromUtf8(chars, length));
    checkParse(utf16);
    checkLiteral(latin1);
    checkLiteral(utf16);
    return 0;
}
