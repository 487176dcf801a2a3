#include "language/language_codes.h"

namespace language {

std::uint8_t indexForCode(const QString& code)
{
    if (code == kGerman)
        return 1;
    if (code == kEnglish)
        return 3;
    if (code == kSpanish)
        return 2;
    if (code == kItalian)
        return 4;
    return 0;
}

std::uint32_t languageIdForCode(const QString& code)
{
    if (!code.startsWith(QLatin1String("&H")) || code.size() < 3)
        return 0;
    bool ok = false;
    const uint value = QStringView(code).mid(2).toUInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace language
