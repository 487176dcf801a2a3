/*
 * Maps a language tag reported by a synthesizer to a Windows language identifier. The tag is
 * normalized and tried in four steps: the whole tag in the exact table, then its first two parts
 * there, then its first part there, and finally its first part in the primary-language table with
 * the default sub-language added. A result of 0 means nothing matched.
 */
#include "speech/language_ids.h"

#include <QStringList>
#include <utility>

namespace {

// Tags whose identifier is not the primary language with the default sub-language.
// Values from the Windows language identifier constants.
constexpr std::pair<const char*, int> kExactTags[] = {
    {"en-us", 0x0409}, {"en-gb", 0x0809}, {"en", 0x0809}, {"en-au", 0x0c09},
    {"en-ca", 0x1009}, {"en-nz", 0x1409}, {"en-ie", 0x1809}, {"en-za", 0x1c09},
    {"en-jm", 0x2009}, {"en-029", 0x2409}, {"en-in", 0x4009},
    // Spanish of Spain is the traditional-sort identifier, which the program asks for.
    {"es", 0x040a}, {"es-es", 0x040a}, {"es-mx", 0x080a}, {"es-419", 0x580a},
    {"fr-be", 0x080c}, {"fr-ca", 0x0c0c}, {"fr-ch", 0x100c},
    {"de-at", 0x0c07}, {"de-ch", 0x0807}, {"it-ch", 0x0810},
    {"nl-be", 0x0813}, {"pt", 0x0816}, {"pt-pt", 0x0816}, {"pt-br", 0x0416},
    {"sv-fi", 0x081d}, {"cmn", 0x0804}, {"zh", 0x0804}, {"yue", 0x0c04}, {"hak", 0x0804},
    {"sr", 0x081a}, {"bs", 0x141a}, {"hr", 0x041a}, {"nb", 0x0414}, {"nn", 0x0814},
    {"ga", 0x083c}, {"gd", 0x0491}, {"fa-latn", 0x0429}, {"ms", 0x043e},
};

// Primary languages by ISO 639 code; the identifier is primary | 1 << 10 (default sub-language).
constexpr std::pair<const char*, int> kPrimary[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0a}, {"fi", 0x0b}, {"fr", 0x0c},
    {"he", 0x0d}, {"hu", 0x0e}, {"is", 0x0f}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"no", 0x14}, {"nb", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"rm", 0x17},
    {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1a}, {"sk", 0x1b}, {"sq", 0x1c}, {"sv", 0x1d},
    {"th", 0x1e}, {"tr", 0x1f}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23},
    {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"tg", 0x28}, {"fa", 0x29},
    {"vi", 0x2a}, {"hy", 0x2b}, {"hyw", 0x2b}, {"az", 0x2c}, {"eu", 0x2d}, {"hsb", 0x2e},
    {"mk", 0x2f}, {"st", 0x30}, {"ts", 0x31}, {"tn", 0x32}, {"xh", 0x34}, {"zu", 0x35},
    {"af", 0x36}, {"ka", 0x37}, {"fo", 0x38}, {"hi", 0x39}, {"mt", 0x3a}, {"se", 0x3b},
    {"smj", 0x3b}, {"ga", 0x3c}, {"ms", 0x3e}, {"kk", 0x3f}, {"ky", 0x40}, {"sw", 0x41},
    {"tk", 0x42}, {"uz", 0x43}, {"tt", 0x44}, {"bn", 0x45}, {"pa", 0x46}, {"gu", 0x47},
    {"or", 0x48}, {"ta", 0x49}, {"te", 0x4a}, {"kn", 0x4b}, {"ml", 0x4c}, {"as", 0x4d},
    {"mr", 0x4e}, {"sa", 0x4f}, {"mn", 0x50}, {"bo", 0x51}, {"cy", 0x52}, {"km", 0x53},
    {"lo", 0x54}, {"my", 0x55}, {"gl", 0x56}, {"kok", 0x57}, {"sd", 0x59}, {"si", 0x5b},
    {"chr", 0x5c}, {"am", 0x5e}, {"ne", 0x61}, {"om", 0x72}, {"gn", 0x74}, {"haw", 0x75},
    {"la", 0x76}, {"pap", 0x79}, {"ug", 0x80}, {"mi", 0x81}, {"quc", 0x86}, {"ba", 0x6d},
};

} // namespace

int languageIdForTag(const QString& languageTag)
{
    // Case, surrounding blanks and underscores are ignored, so " En_GB " becomes "en-gb" and
    // matches the exact table.
    const QString tag = languageTag.trimmed().toLower().replace(u'_', u'-');
    for (const auto& [name, id] : kExactTags)
        if (tag == QLatin1String(name))
            return id;
    // "en-gb-scotland" is English (Great Britain); "ru-lv" has no identifier of its own.
    const QStringList parts = tag.split(u'-');
    // Only tags of three or more parts are cut down, so "en-gb-scotland" tries "en-gb"; a two-part
    // tag has already failed the whole-tag lookup.
    if (parts.size() > 2) {
        const QString two = parts[0] + u'-' + parts[1];
        for (const auto& [name, id] : kExactTags)
            if (two == QLatin1String(name))
                return id;
    }
    // The exact table is tried for the first part before the primary table. So "zh-tw" gets the
    // identifier listed for "zh" there, and "en-xx" gets the one listed for "en", rather than the
    // default sub-language.
    for (const auto& [name, id] : kExactTags)
        if (parts[0] == QLatin1String(name))
            return id;
    // Example: "ru_LV" becomes "ru-lv" and matches nothing exactly; its first part "ru" then gives
    // 0x19 | 0x400 = 0x419.
    for (const auto& [name, primary] : kPrimary)
        if (parts[0] == QLatin1String(name))
            return primary | 1 << 10;
    // An empty or unknown tag ends here; split() always yields at least one part, so parts[0]
    // exists even for an empty tag.
    return 0;
}
