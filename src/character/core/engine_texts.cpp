/*
 * Looks up the engine's interface texts in a table with one row per EngineText, each holding four
 * captions in Column order; the language id picks the column. Captions keep the & that marks a
 * keyboard shortcut in Qt menus and dialogs.
 */
#include "character/core/engine_texts.h"

#include <array>

namespace {

// The order must match the caption order in every row, since a Column value indexes the captions
// array directly.
enum Column { English, German, Spanish, Italian };

struct Row {
    EngineText text;
    std::array<const char*, 4> captions;
};

// clang-format off
constexpr Row kRows[] = {
    {EngineText::MenuShow,      {"Sh&ow", "&Anzeigen", "&Mostrar", "&Mostra"}},
    {EngineText::MenuHide,      {"&Hide", "&Ausblenden", "&Ocultar", "&Nascondi"}},
    {EngineText::MenuSettings,  {"Character &Settings...", "&Einstellungen der Figur...",
                                 "&Configuración del personaje...", "&Impostazioni del personaggio..."}},
    {EngineText::SettingsTitle, {"Character Settings", "Einstellungen der Figur",
                                 "Configuración del personaje", "Impostazioni del personaggio"}},
    {EngineText::Output,        {"Output", "Ausgabe", "Salida", "Uscita"}},
    {EngineText::SpeechOutput,  {"&Speech output", "&Sprachausgabe", "&Salida de voz", "&Uscita vocale"}},
    {EngineText::SoundEffects,  {"Sound &effects", "&Klangeffekte", "&Efectos de sonido", "&Effetti sonori"}},
    {EngineText::WordBalloon,   {"Word balloon", "Sprechblase", "Globo de texto", "Fumetto"}},
    {EngineText::OwnFont,       {"Use the &character's own balloon font", "Eigene Schrift der &Figur verwenden",
                                 "Usar la fuente del &globo del personaje", "Usa il carattere del &fumetto del personaggio"}},
    {EngineText::Font,          {"&Font:", "Schrift&art:", "&Fuente:", "&Carattere:"}},
    {EngineText::Size,          {"Si&ze:", "&Größe:", "&Tamaño:", "&Dimensione:"}},
    {EngineText::PointSuffix,   {" pt", " pt", " pt", " pt"}},
    {EngineText::Close,         {"Close", "Schließen", "Cerrar", "Chiudi"}},
};
// clang-format on

Column columnFor(std::uint32_t languageId)
{
    // Masking keeps the low ten bits, so 0x0407 gives 0x07 and German, while the default 0x0409
    // gives 0x09 and falls to English.
    switch (languageId & 0x3ff) {  // the primary language
    case 0x07:
        return German;
    case 0x0a:
        return Spanish;
    case 0x10:
        return Italian;
    default:
        return English;
    }
}

}  // namespace

QString engineText(EngineText text, std::uint32_t languageId)
{
    // A linear search over the table; a text that has no row yields an empty string.
    for (const Row& row : kRows)
        if (row.text == text)
            return QString::fromUtf8(row.captions[std::size_t(columnFor(languageId))]);
    return {};
}
