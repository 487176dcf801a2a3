/*
 * Checks engineText for each language: German, Spanish and Italian ids and their regional variants
 * get their own texts, and any other id falls back to English. Every text must be non-empty in
 * each supported language. Within one window, such as the property sheet, the tray menu or the
 * pop-up menu, every caption must carry an access key unlike the others.
 */
#include "character/core/engine_texts.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kGerman = 0x0407, kEnglish = 0x0409, kSpanish = 0x0c0a, kItalian = 0x0410;

// Returns the lower-cased character after the first '&', e.g. "Character &Settings..." gives 's';
// it returns a null QChar when there is no '&' or the '&' ends the string.
QChar accessKey(const QString& caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
}

}  // namespace

// Each case checks both menu texts, so a language cannot pass on one text while falling back on
// the other.
TEST(EngineTexts, FollowTheLanguageWithEnglishForAnyOther)
{
    const struct {
        std::uint32_t language;
        const char* hide;
        const char* settings;
    } cases[] = {
        {kGerman, "&Ausblenden", "&Einstellungen der Figur..."},
        {0x0807, "&Ausblenden", "&Einstellungen der Figur..."},  // Swiss German
        {kEnglish, "&Hide", "Character &Settings..."},
        {kSpanish, "&Ocultar", "&Configuración del personaje..."},
        {0x040a, "&Ocultar", "&Configuración del personaje..."},  // traditional sort
        {kItalian, "&Nascondi", "&Impostazioni del personaggio..."},
        {0x0419, "&Hide", "Character &Settings..."},  // Russian: no texts of its own
        {0, "&Hide", "Character &Settings..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(engineText(EngineText::MenuHide, c.language), QString::fromUtf8(c.hide));
        EXPECT_EQ(engineText(EngineText::MenuSettings, c.language), QString::fromUtf8(c.settings));
    }
}

// Only the four languages with texts of their own are checked, because the others fall back to
// English.
TEST(EngineTexts, EveryTextInEveryLanguageWithDistinctAccessKeysPerWindow)
{
    const EngineText sheet[] = {EngineText::SpeechOutput, EngineText::SoundEffects, EngineText::OwnFont,
                                EngineText::Font, EngineText::Size};
    const EngineText trayMenu[] = {EngineText::MenuShow, EngineText::MenuSettings};
    for (std::uint32_t language : {kGerman, kEnglish, kSpanish, kItalian}) {
        SCOPED_TRACE(language);
        // The loop covers the values from 0 up to Close, so it relies on EngineText being numbered
        // without gaps from 0; any text after Close would go unchecked.
        for (int t = 0; t <= int(EngineText::Close); ++t)
            EXPECT_FALSE(engineText(EngineText(t), language).isEmpty()) << t;
        // The three groups are the property sheet, the tray menu (Show and Settings) and the
        // pop-up menu (Hide and Settings); keys only need to differ inside one group.
        for (const auto& window : {QList<EngineText>(std::begin(sheet), std::end(sheet)),
                                   QList<EngineText>(std::begin(trayMenu), std::end(trayMenu)),
                                   QList<EngineText>{EngineText::MenuHide, EngineText::MenuSettings}}) {
            QSet<QChar> keys;
            for (EngineText t : window) {
                // Lower-casing makes 'S' and 's' count as the same key, so they clash within a
                // window.
                const QChar key = accessKey(engineText(t, language));
                EXPECT_FALSE(key.isNull()) << engineText(t, language).toStdString();
                EXPECT_FALSE(keys.contains(key)) << engineText(t, language).toStdString();
                keys.insert(key);
            }
        }
    }
}
