#include <kavrino/tools/TextCheck.h>

#include <kavrino/toolkit/convert.h>

namespace kavrino::tools {

std::optional<QString> refuseNonAnsi(std::initializer_list<NamedText> boxes) {
    for (const auto& [caption, text] : boxes) {
        const std::optional<char32_t> bad = toolkit::firstNonAnsi(text);
        if (!bad) {
            continue;
        }
        // A lone UTF-16 half cannot be shown; the replacement character stands for it, as the box draws it.
        const bool lone = *bad >= 0xD800 && *bad <= 0xDFFF;
        const QString shown = lone ? QString(QChar::ReplacementCharacter) : QString::fromUcs4(&*bad, 1);
        const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(*bad), 4, 16, QChar(u'0')).toUpper();
        return QStringLiteral("The character \"%1\" (%2) in the box \"%3\" cannot be used. Only the characters of "
                              "Windows-1252 (Western European letters, digits and signs) are allowed.")
            .arg(shown, code, caption);
    }
    return std::nullopt;
}

} // namespace kavrino::tools
