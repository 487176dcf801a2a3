/*
 * Tests languageIdForTag, which turns language tags into numeric Windows language identifiers, and
 * VoiceCatalog. The catalog numbers the voices of all synthesizers from 1, in a preferred order,
 * and picks a voice for a language identifier with fallbacks.
 */
#include "speech/language_ids.h"
#include "speech/voice_catalog.h"

#include "common/test_support.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(LanguageIds, TagsGiveWindowsLanguageIdentifiers)
{
    struct Case {
        const char* tag;
        int id;
    };
    const Case cases[] = {
        {"de", 1031}, {"en-us", 1033}, {"en-gb", 2057}, {"en", 2057}, {"es", 1034}, {"it", 1040},
        {"ru", 1049}, {"ru-lv", 1049}, {"en-us-nyc", 1033}, {"en-gb-scotland", 2057}, {"es-419", 22538},
        {"fr-fr", 1036}, {"pt-br", 1046}, {"pt", 2070}, {"cmn-latn-pinyin", 2052}, {"EN_US", 1033},
        {"vi-vn-x-central", 1066}, {"eo", 0}, {"", 0},
    };
    // Case and "_" versus "-" do not matter ("EN_US"). Extra subtags fall back to the longer known
    // prefix ("en-us-nyc", "ru-lv"). An unknown or empty tag gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(languageIdForTag(c.tag), c.id);
    }
}

namespace {

SynthVoice voice(const char* id, const char* language, int quality = 0)
{
    return {id, QStringLiteral("Voice %1").arg(id), language, 110, quality};
}

// Two synthesizers as they report themselves: a good English one and a multilingual one.
VoiceCatalog sampleCatalog()
{
    // The first synthesizer gets index 0 and the second index 1. That is why the voice "de"
    // reports backend 1 below.
    return VoiceCatalog({
        {voice("fine-us", "en-us", 3), voice("fine-us-2", "en-us", 1)},
        {voice("af", "af"), voice("de", "de"), voice("en", "en-gb"), voice("en-us", "en-us"),
         voice("es", "es"), voice("es-419", "es-419"), voice("it", "it"), voice("ru", "ru"), voice("fr", "fr-fr")},
    });
}

// Voice numbers run from 1 to count() inclusive.
QStringList order(const VoiceCatalog& catalog)
{
    QStringList ids;
    for (int i = 1; i <= catalog.count(); ++i)
        ids.append(catalog.engine(i)->voice.id);
    return ids;
}

} // namespace

TEST(VoiceCatalog, InterfaceLanguagesComeFirstThenTheRest)
{
    const VoiceCatalog catalog = sampleCatalog();
    // "fine-us" comes before "fine-us-2" of the same language, matching its higher quality of 3
    // against 1. The rest of the order is fixed as listed.
    EXPECT_EQ(order(catalog), QStringList({"fine-us", "de", "es", "it", "ru", "fine-us-2", "en", "en-us", "fr",
                                           "af", "es-419"}));
    EXPECT_EQ(catalog.engine(1)->languageId, 1033);
    EXPECT_EQ(catalog.engine(2)->backend, 1);
    // With 11 voices, 0, -1 and 12 all lie outside the range and give null.
    for (int outside : {0, -1, 12})
        EXPECT_EQ(catalog.engine(outside), nullptr) << outside;
}

TEST(VoiceCatalog, LanguageFindsExactThenPrimaryThenEnglish)
{
    const VoiceCatalog catalog = sampleCatalog();
    struct Case {
        int languageId;
        QString voice;
    };
    const Case cases[] = {
        {1034, "es"}, {3082, "es"}, {22538, "es-419"}, {2057, "en"}, {1033, "fine-us"}, {3081, "fine-us"},
        {1031, "de"}, {3079, "de"}, {1049, "ru"}, {1041, "fine-us"}, {0, "fine-us"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        EXPECT_EQ(catalog.engine(catalog.engineForLanguage(c.languageId))->voice.id, c.voice);
    }
    // An empty catalog answers 0, which engine() maps to null.
    EXPECT_EQ(VoiceCatalog().engineForLanguage(1033), 0);
}
