#include "language/language_codes.h"

#include "language/languages.h"

#include <cctype>

namespace language {

std::uint8_t indexForCode(const QString& code)
{
    const Language* l = findLanguage(code);
    return l ? l->index : 0;
}

std::uint32_t languageIdForCode(const QString& code)
{
    // A hexadecimal literal reads the same with a small h; only the captions compare the
    // code as exact text.
    if (!code.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || code.size() < 3)
        return 0;
    const QStringView digits = QStringView(code).mid(2);
    for (const QChar c : digits) {
        if (c.unicode() > 0x7f || !std::isxdigit(c.unicode()))
            return 0;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace language
