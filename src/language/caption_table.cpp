/*
 * Holds the interface strings as static tables of UTF-8 literals, one column per language in
 * Column order. They are handed out either as spans of rows for the caller to walk or, for the
 * controls without a caption, as a filled SpokenNames. The row order of kSpoken is the contract
 * with spokenNames, which reads the rows one after another without looking at them. The caption
 * rows instead carry their Control, so their order only decides the order in which captions are
 * written. Nothing here is mutable, and the returned spans and pointers stay valid for the life of
 * the program.
 */
#include "language/caption_table.h"

namespace language {

namespace {

// Exact to the letter, slips of the original wording included: users and the documentation
// know the program by these words.
const CaptionRow kRows[] = {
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

// Access keys clash neither with the menu bar's nor with the buttons' of the same language.
const CaptionRow kReadingMenuRows[] = {
    {Control::ReadingMenu, {"Rea&ding", "&Vorlesen", "Le&ctura", "Lettu&ra"}},
    {Control::PauseItem, {"&Pause / Resume", "&Pause / Weiter", "&Pausa / Continuar", "&Pausa / Riprendi"}},
    {Control::NextSentenceItem, {"&Next sentence", "&Nächster Satz", "Frase &siguiente", "Frase &successiva"}},
    {Control::PreviousSentenceItem, {"Pre&vious sentence", "&Vorheriger Satz", "Frase &anterior", "Frase p&recedente"}},
    {Control::CancelRecordingItem, {"Cancel &recording", "Aufnahme abbre&chen", "Cancelar &grabación", "Annulla registra&zione"}},
};

// Unlike CaptionRow it names no control: a row's meaning is its position in kSpoken.
struct SpokenRow {
    std::array<const char*, 4> text; // UTF-8, by Column
};

// Text box, animation list, then each browser: name, first, previous, next, last, position.
const SpokenRow kSpoken[] = {
    {{"Text to read", "Vorzulesender Text", "Texto para leer", "Testo da leggere"}},
    {{"Animations", "Animationen", "Animaciones", "Animazioni"}},
    {{"Proverbs", "Sprichwörter", "Proverbios", "Proverbi"}},
    {{"First proverb", "Erstes Sprichwort", "Primer proverbio", "Primo proverbio"}},
    {{"Previous proverb", "Vorheriges Sprichwort", "Proverbio anterior", "Proverbio precedente"}},
    {{"Next proverb", "Nächstes Sprichwort", "Proverbio siguiente", "Proverbio successivo"}},
    {{"Last proverb", "Letztes Sprichwort", "Último proverbio", "Ultimo proverbio"}},
    {{"Proverb %1 of %2", "Sprichwort %1 von %2", "Proverbio %1 de %2", "Proverbio %1 di %2"}},
    {{"Tongue twisters", "Zungenbrecher", "Trabalenguas", "Scioglilingua"}},
    {{"First tongue twister", "Erster Zungenbrecher", "Primer trabalenguas", "Primo scioglilingua"}},
    {{"Previous tongue twister", "Vorheriger Zungenbrecher", "Trabalenguas anterior", "Scioglilingua precedente"}},
    {{"Next tongue twister", "Nächster Zungenbrecher", "Trabalenguas siguiente", "Scioglilingua successivo"}},
    {{"Last tongue twister", "Letzter Zungenbrecher", "Último trabalenguas", "Ultimo scioglilingua"}},
    {{"Tongue twister %1 of %2", "Zungenbrecher %1 von %2", "Trabalenguas %1 de %2", "Scioglilingua %1 di %2"}},
};

} // namespace

// Walks kSpoken once from the top, taking one row per field: two for the text box and animation
// list, then six for each of the two browsers, fourteen in all, matching the table's length.
// Adding, dropping or reordering a row shifts every later field.
SpokenNames spokenNames(Column column)
{
    int i = 0;
    // Each call returns the current row in the chosen column and advances i; the statements below
    // run in order, so row order is assignment order. For example, tongueTwisters.first is the
    // tenth call, row index 9, "First tongue twister" in English.
    auto next = [&] { return QString::fromUtf8(kSpoken[i++].text[std::size_t(column)]); };
    SpokenNames n;
    n.textBox = next();
    n.animationList = next();
    // Proverbs come before tongue twisters, the order their blocks have in kSpoken.
    for (SpokenNames::Browser* b : {&n.proverbs, &n.tongueTwisters}) {
        b->name = next();
        b->first = next();
        b->previous = next();
        b->next = next();
        b->last = next();
        // The position text keeps its %1 and %2 placeholders unfilled here.
        b->position = next();
    }
    return n;
}

std::span<const CaptionRow> captionRows()
{
    // The span views the static array directly, so it costs no copy and never dangles; its size,
    // 34, is the window title plus the 33 captions.
    return kRows;
}

std::span<const CaptionRow> readingMenuRows()
{
    // Five rows; they are not part of captionRows, so a caller walking only that span writes none
    // of them.
    return kReadingMenuRows;
}

} // namespace language
