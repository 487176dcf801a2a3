#pragma once

#include <QString>
#include <cstdint>

// The interface language is kept as a code text ("&H407", "&H409", "&H0C0A", "&H0410", or
// "&H0419" for the further speech language), compared exactly and case-sensitively.
namespace language {

inline const QString kGerman = QStringLiteral("&H407");
inline const QString kEnglish = QStringLiteral("&H409");
inline const QString kSpanish = QStringLiteral("&H0C0A");
inline const QString kItalian = QStringLiteral("&H0410");
inline const QString kRussian = QStringLiteral("&H0419");

// 1 German, 2 Spanish, 3 English, 4 Italian, 0 for any other code. Also the value of the
// language column of the proverb tables, so the numbers never change.
std::uint8_t indexForCode(const QString& code);

// The Windows language identifier the code denotes ("&H409" and "&h409" -> 1033); 0 when
// the text is not "&H" followed by hexadecimal digits.
std::uint32_t languageIdForCode(const QString& code);

} // namespace language
