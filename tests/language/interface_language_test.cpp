/*
 * Pins down what InterfaceLanguage does with a language code: it finds the code's row, writes
 * every caption and the finished and overwrite texts from that row's column, and then calls the
 * record-opening callback with the row's index. Menu clicks store the new code in state and in the
 * "jezik" setting, add the code's number to the character's language list and reapply. Unknown
 * codes leave every caption as it was but still reopen records. MainForm is checked to take the
 * same path on load and on a menu click.
 */
#include "app/main_form.h"
#include "common/form_fixture.h"
#include "common/test_support.h"
#include "language/caption_table.h"
#include "language/interface_language.h"
#include "language/language_codes.h"

#include <gtest/gtest.h>

namespace {

// The strings each language must show, by control: English, German, Spanish, Italian.
struct Expected {
    Control control;
    // Indexed by LanguageCase::column, not by language index: column 0 is English, 1 German, 2
    // Spanish, 3 Italian.
    std::array<const char*, 4> text;
};
// The window title plus 33 captions, 34 rows; the first TEST_F asserts that count, so adding or
// dropping a row here fails that test until the count changes too.
const Expected kExpected[] = {
    {Control::RecordingStatus, {"Recording...", "Aufnahme...", "Se graba...", "Si ricorda..."}},
    {Control::SpeakAlwaysMenu, {"Speaks automatically at clipboard change", "Programm reagiert automatisch auf Änderung der Zwischenablage", "Programa habla automaticamente cuando se cambia portapapeles", "Programma reagische automaticamente cuando se cambia Windows-clipboard"}},
    {Control::SpeakAlwaysOnItem, {"Yes", "Ja", "Sí", "Sí"}},
    {Control::SpeakAlwaysOffItem, {"No", "Nein", "No", "No"}},
    {Control::Window, {"Lexorama: English", "Lexorama: Deutsch", "Lexorama: Español", "Lexorama: Italiano"}},
    {Control::PlayWave, {"Speak wave!", "Sprich Klang!", "Habla sonido!", "Parla suono!"}},
    {Control::ReadClipboard, {"Read clipboard", "Lies Zwischenabl.", "Leye portapapeles", "Legge clipboard"}},
    {Control::RandomTongueTwister, {"Tongue Twisters", "Zungenbrecher", "Trabalenguas", "Scioglilingua"}},
    {Control::RandomProverb, {"Proverbs", "Sprichwörter", "Proverbios", "Proverbi"}},
    {Control::RecordItem, {"Record", "Aufnehmen", "Grabar", "Registrare"}},
    {Control::StandardBox, {"Default", "Standard", "Estandarde", "Standard"}},
    {Control::TextMenu, {"&Text", "&Text", "&Texto", "&Testo"}},
    {Control::OpenTextItem, {"Open", "Öffnen", "Abrír", "Aprire"}},
    {Control::SaveTextItem, {"Save", "Speichern", "Guardar", "Spostare"}},
    {Control::GreetingMenu, {"Message at windows start", "Gruß beim Windows-Start", "Mensaje al iniciar Windows", "Messaggio al iniziare Windows"}},
    {Control::GreetingOnItem, {"Set active", "Aktivieren", "Activar", "Attivare"}},
    {Control::GreetingOffItem, {"Remove", "Deaktivieren", "Remover", "Disattivare"}},
    {Control::Paste, {"Insert", "Einfügen", "Traer", "Incollare"}},
    {Control::OtherCharacterItem, {"find other &characters...", "&Andere Figur suchen...", "Busca otros muñequitos", "Cerca altri personaggi"}},
    {Control::ExitItem, {"&Exit", "&Beenden", "&Salír", "&Uscire"}},
    {Control::LanguageMenu, {"&Language", "&Sprache", "&Lengua", "&Lingua"}},
    {Control::GermanItem, {"German", "De&utsch", "Aleman", "Tedesco"}},
    {Control::EnglishItem, {"&English", "&Englisch", "&Ingles", "&Inglese"}},
    {Control::SpanishItem, {"Spanish", "Spanisch", "Español", "Spagnolo"}},
    {Control::ItalianItem, {"Italian", "Italienisch", "Italiano", "Italiano"}},
    {Control::TextFrame, {"Text", "Texteingabe", "Texto", "Testo"}},
    {Control::BalloonBox, {"Display &word balloon", "Sprechblase anzeigen", "Muestra globo del discurso", "Mostra aerostato di parola"}},
    {Control::SpeedCaption, {"Speed", "Geschwindigkeit", "Velocidad", "Velocità"}},
    {Control::PitchCaption, {"Pitch", "Stimmhöhe", "Tono", "Tono"}},
    {Control::VolumeCaption, {"Volume", "Lautstärke", "Volumen", "Volumen"}},
    {Control::Read, {"&Read!", "&Lies!", "&Lee!", "&Legge!"}},
    {Control::Stop, {"&Stop!", "&Warte mal!", "&¡Para!", "&Interrompere!"}},
    {Control::Animate, {"&Animate!", "&Tue was!", "&Haz algo!", "&Faccia qualcosa!"}},
    {Control::Move, {"Move!", "Bewe&g' dich!", "¡Mueve te!", "¡Muovete!"}},
};

// Ties each code to the kExpected column its captions come from and to the index InterfaceLanguage
// stores and hands to the record callback; the two differ, English being column 0 but index 3.
struct LanguageCase {
    const char* code;
    int column;
    std::uint8_t index;
    const char* finished;
    const char* overwrite;
};
// Codes must be written exactly as here; the unknown-code test shows that &h409 and &H00409 match
// no row.
const LanguageCase kLanguages[] = {
    {"&H409", 0, 3, "Finished!", "There is a file with the same name! Overwrite?"},
    {"&H407", 1, 1, "Fertig!", "Die Datei mit dem gleichen Namen ist schon vorhanden! Überschreiben?"},
    {"&H0C0A", 2, 2, "¡Grabado!", "Un archivo con el mismo nombre existe ya. ¿Esta seguro?"},
    {"&H0410", 3, 4, "Finito!", "Una cartella con il stesso nome existe gìa. E sicuro che vuole continuare?"},
};

// View, state, settings, agent and character come from the FormFixture base, which is built before
// the InterfaceLanguage member. The member's callback appends every index it is asked to open
// records for.
struct InterfaceLanguageTest : ::testing::Test, FormFixture {
    std::vector<int> openedFor;
    InterfaceLanguage language{view, state, settings, [this](std::uint8_t index) { openedFor.push_back(index); }};

    // Checks one language in full: the stored index, both message texts and every caption of
    // kExpected from that language's column. The control number is streamed so that a failure
    // names the row.
    void expectLanguage(const LanguageCase& k)
    {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(state.languageIndex, k.index);
        EXPECT_EQ(state.finishedText, QString::fromUtf8(k.finished));
        EXPECT_EQ(state.overwritePrompt, QString::fromUtf8(k.overwrite));
        for (const Expected& e : kExpected)
            EXPECT_EQ(view.caption(e.control), QString::fromUtf8(e.text[std::size_t(k.column)]))
                << "control " << int(e.control);
    }
};

} // namespace

// The character hears the number the code denotes, read as a hexadecimal literal (a small
// h included); the captions still compare the code exactly.
TEST(LanguageCodes, NumberOfACode)
{
    // Only an exact &H or &h prefix followed by hex digits gives a number. A bare prefix, no
    // prefix, a space, a sign or 0x, a value wider than 32 bits and the empty string all give 0.
    // For example, &H0C0A reads as hex C0A, which is 3082.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"&H409", 1033}, {"&h409", 1033}, {"&H0C0A", 3082}, {"&h0c0a", 3082}, {"&H0419", 1049},
        {"&H", 0}, {"409", 0}, {"&H 409", 0}, {"&H+409", 0}, {"&H0x409", 0}, {"&HFFFFFFFFF", 0}, {"", 0},
    };
    for (const auto& [code, id] : cases)
        EXPECT_EQ(language::languageIdForCode(code), id) << code;
    // The lowercase form has a number for speech but matches no row, so the row lookup returns
    // null and the index lookup falls back to 0.
    EXPECT_EQ(language::findLanguage("&h409"), nullptr);
    EXPECT_EQ(language::indexForCode("&h409"), 0);
}

TEST_F(InterfaceLanguageTest, EveryRowOfEachLanguageIsWrittenExactly)
{
    ASSERT_EQ(std::size(kExpected), 34u) << "the title and 33 captions";
    for (const LanguageCase& k : kLanguages) {
        // Cleared so that the size check below counts only what this one apply wrote.
        view.captions.clear();
        state.languageCode = k.code;
        language.applyLanguage();
        expectLanguage(k);
        EXPECT_EQ(view.captions.size(), 34) << "nothing beyond the table";
    }
}

TEST_F(InterfaceLanguageTest, SwitchingBackAndForthRestoresEveryRow)
{
    // Kept in kLanguages order, so one entry of order picks both the item to click and the row to
    // expect.
    const Control items[] = {Control::EnglishItem, Control::GermanItem, Control::SpanishItem, Control::ItalianItem};
    // Every language is entered from at least two others and English comes last, so a caption left
    // over from any earlier language shows up as a mismatch.
    const int order[] = {0, 2, 0, 1, 3, 1, 2, 3, 0};
    for (int i : order) {
        language.languageItemClicked(items[i]);
        expectLanguage(kLanguages[i]);
    }
}

TEST_F(InterfaceLanguageTest, UnknownCodeChangesNothingButReopensTheRecords)
{
    // Starts from a known English state, so the unknown codes that follow have something to leave
    // untouched.
    state.languageCode = "&H409";
    language.applyLanguage();
    const auto captions = view.captions;
    // An unlisted language, a lowercase prefix, an extra leading zero and the empty code all miss
    // the table.
    for (const char* code : {"&H0419", "&h409", "&H00409", ""}) {
        SCOPED_TRACE(code);
        state.languageCode = code;
        language.applyLanguage();
        EXPECT_EQ(view.captions, captions);
        EXPECT_EQ(state.languageIndex, 3);
        EXPECT_EQ(state.finishedText, "Finished!");
    }
    // Five applies, the English one and the four unknown ones, each pass the index then held in
    // state, which is 3.
    EXPECT_EQ(openedFor, std::vector<int>(5, 3)) << "the records follow every apply";

    // A fresh fixture has never applied a language. Here an unknown code writes no caption and no
    // finished text, and records open for the index state already held, which is 0.
    FormFixture fresh;
    fresh.state.languageCode = "&H0419";
    fresh.state.languageIndex = 0;
    std::vector<int> opened;
    InterfaceLanguage other(fresh.view, fresh.state, fresh.settings, [&](std::uint8_t index) { opened.push_back(index); });
    other.applyLanguage();
    EXPECT_TRUE(fresh.view.captions.isEmpty()) << "the built-in captions stay";
    EXPECT_EQ(fresh.state.finishedText, QString());
    EXPECT_EQ(opened, std::vector<int>{0});
}

TEST_F(InterfaceLanguageTest, MenuItemStoresTheCodeAndTellsTheCharacter)
{
    // Loads a character so that the speech side of each click can be read from its languageIds.
    agent.load(kCharacterId, state.characterPath);
    state.character = character();
    const struct {
        Control item;
        const char* code;
        std::uint32_t id;
        std::uint8_t index;
    } cases[] = {
        {Control::GermanItem, "&H407", 1031, 1},
        {Control::EnglishItem, "&H409", 1033, 3},
        {Control::SpanishItem, "&H0C0A", 3082, 2},
        {Control::ItalianItem, "&H0410", 1040, 4},
        {Control::ItalianItem, "&H0410", 1040, 4}, // the active one again: the same writes
    };
    // Ids accumulate because each click appends to the character's list instead of replacing it;
    // clicking Italian twice appends 1040 twice.
    std::vector<std::uint32_t> ids;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        language.languageItemClicked(k.item);
        ids.push_back(k.id);
        EXPECT_EQ(state.languageCode, k.code);
        EXPECT_EQ(settings.values.value("jezik"), k.code);
        EXPECT_EQ(character()->languageIds, ids);
        EXPECT_EQ(openedFor.back(), k.index);
    }
    // One settings write per click, the repeated Italian click included, so reselecting the active
    // language still writes.
    EXPECT_EQ(settings.writes.count("jezik"), 5);
}

TEST_F(InterfaceLanguageTest, TextAndSlidersSurviveASwitch)
{
    // Text, a slider value and a disabled button are set before the switch; applying a language
    // must leave all three as they were.
    view.setText("Guten Tag");
    view.values[Control::SpeedSlider] = 200;
    view.enabled[Control::Read] = false;
    language.languageItemClicked(Control::SpanishItem);
    EXPECT_EQ(view.text(), "Guten Tag");
    EXPECT_EQ(view.value(Control::SpeedSlider), 200);
    EXPECT_FALSE(view.isEnabled(Control::Read));
}

TEST_F(InterfaceLanguageTest, FurtherLanguageKeepsCaptionsAndSwitchesSpeech)
{
    agent.load(kCharacterId, state.characterPath);
    state.character = character();
    state.languageCode = "&H407";
    // The captions applied are those of the code held when it is called, German here, and only
    // then is &H0419 stored. So the title stays Deutsch and the index stays 1, while the character
    // gets 1049 and the setting gets the new code.
    language.russianClicked();
    EXPECT_EQ(view.caption(Control::Window), "Lexorama: Deutsch") << "applied with the code as it was";
    EXPECT_EQ(state.languageCode, "&H0419");
    EXPECT_EQ(state.languageIndex, 1);
    EXPECT_EQ(character()->languageIds, std::vector<std::uint32_t>{1049});
    EXPECT_EQ(settings.values.value("jezik"), "&H0419");
}

TEST_F(InterfaceLanguageTest, MenuWorksWithoutACharacter)
{
    // With no character both clicks must still run to the end; the final setting shows that the
    // second one did.
    state.character = nullptr;
    language.languageItemClicked(Control::GermanItem);
    language.russianClicked();
    EXPECT_EQ(settings.values.value("jezik"), "&H0419");
}

TEST(MainFormLanguage, LoadAppliesTheStoredLanguageAndTheMenuSwitchesIt)
{
    // Spanish is stored before load, with index 2 matching its row. The database holds one Spanish
    // proverb and two German ones, so the browser captions 1/1 and later 1/2 show which language's
    // records are open.
    FormFixture f;
    f.state.languageCode = "&H0C0A";
    f.state.languageIndex = 2;
    f.database.rows[{ProverbDatabase::Table::Proverbs, 2}] = {"Más vale tarde que nunca."};
    f.database.rows[{ProverbDatabase::Table::Proverbs, 1}] = {"Übung macht den Meister.", "Ende gut, alles gut."};
    MainForm form(f.context);
    form.load();
    EXPECT_EQ(f.view.caption(Control::Window), "Lexorama: Español");
    EXPECT_EQ(f.view.caption(Control::Read), "&Lee!");
    EXPECT_EQ(f.view.caption(Control::ProverbBrowser), "1/1") << "the record sets of the language are open";
    EXPECT_EQ(f.view.caption(Control::PauseItem), "&Pausa / Continuar") << "the reading menu follows";
    EXPECT_EQ(f.character()->languageIds, std::vector<std::uint32_t>{3082});

    // A menu click through MainForm reaches the same switch. The character's ids grow from 3082 to
    // 3082 then 1031, and the reading-menu captions, kept outside the main table, follow as well.
    form.onClicked(Control::GermanItem);
    EXPECT_EQ(f.view.caption(Control::Window), "Lexorama: Deutsch");
    EXPECT_EQ(f.settings.values.value("jezik"), "&H407");
    EXPECT_EQ(f.character()->languageIds, (std::vector<std::uint32_t>{3082, 1031}));
    EXPECT_EQ(f.view.caption(Control::ProverbBrowser), "1/2");
    EXPECT_EQ(f.view.caption(Control::ReadingMenu), "&Vorlesen");
    EXPECT_EQ(f.view.caption(Control::CancelRecordingItem), "Aufnahme abbre&chen");
}

TEST(ReadingMenu, AccessKeysClashWithNoneOfTheirNeighboursInAnyLanguage)
{
    // Searches the main caption rows and then the reading-menu rows for the control. The key is
    // the lowercased character after the first ampersand, or a null QChar when there is no
    // ampersand or it ends the text.
    auto keyOf = [](Control c, language::Column column) {
        for (auto rows : {language::captionRows(), language::readingMenuRows()}) {
            for (const language::CaptionRow& row : rows) {
                if (row.control != c)
                    continue;
                const QString text = language::text(row, column);
                const qsizetype at = text.indexOf(u'&');
                return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
            }
        }
        return QChar();
    };
    // Alt+key reaches the menu bar and the window's buttons alike.
    const Control windowKeys[] = {Control::TextMenu, Control::LanguageMenu, Control::ExitItem, Control::Read,
                                  Control::Stop,    Control::Animate,  Control::Move,     Control::BalloonBox};
    // Casts the counter 0 to 3 straight to language::Column, so this relies on the columns being
    // numbered from 0.
    for (int k = 0; k < 4; ++k) {
        const auto column = language::Column(k);
        SCOPED_TRACE(k);
        const QChar reading = keyOf(Control::ReadingMenu, column);
        // An ASSERT here ends the whole test at the first column whose reading menu has no access
        // key, since every comparison after it would be against a null key.
        ASSERT_FALSE(reading.isNull());
        for (Control c : windowKeys)
            EXPECT_NE(keyOf(c, column), reading);
        const QChar pause = keyOf(Control::PauseItem, column);
        const QChar next = keyOf(Control::NextSentenceItem, column);
        const QChar previous = keyOf(Control::PreviousSentenceItem, column);
        EXPECT_TRUE(!pause.isNull() && !next.isNull() && !previous.isNull());
        // Pause, next and previous must each have a key, and no two may share one. Cancel
        // recording is only compared against the other-character item.
        EXPECT_TRUE(pause != next && next != previous && previous != pause);
        EXPECT_NE(keyOf(Control::CancelRecordingItem, column), keyOf(Control::OtherCharacterItem, column));
    }
}
