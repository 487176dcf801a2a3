#pragma once

#include <QString>

// Windows language identifiers (LANGID: sub-language << 10 | primary language) for the
// language tags the synthesizers report ("en-us", "de", "es-419", "cmn").
// 0 when the language has no identifier.
int languageIdForTag(const QString& languageTag);

inline int primaryLanguage(int languageId)
{
    return languageId & 0x3ff;
}
