#include "language/caption_table.h"

#include "language/language_codes.h"

namespace language {

namespace {

// Exact to the letter, slips of the original wording included: users and the documentation
// know the program by these words.
const CaptionRow kRows[] = {
    {Control::Frame6, {"Recording...", "Aufnahme...", "Se graba...", "Si ricorda..."}},
    {Control::MnuImmer, {"Speaks automatically at clipboard change", "Programm reagiert automatisch auf Änderung der Zwischenablage", "Programa habla automaticamente cuando se cambia portapapeles", "Programma reagische automaticamente cuando se cambia Windows-clipboard"}},
    {Control::MnuJaimmer, {"Yes", "Ja", "Sí", "Sí"}},
    {Control::MnuNeinimmer, {"No", "Nein", "No", "No"}},
    {Control::Window, {"Lexorama: English", "Lexorama: Deutsch", "Lexorama: Español", "Lexorama: Italiano"}},
    {Control::Klang, {"Speak wave!", "Sprich Klang!", "Habla sonido!", "Parla suono!"}},
    {Control::Clipb, {"Read clipboard", "Lies Zwischenabl.", "Leye portapapeles", "Legge clipboard"}},
    {Control::CmdBrech, {"Tongue Twisters", "Zungenbrecher", "Trabalenguas", "Scioglilingua"}},
    {Control::CmdProverb, {"Proverbs", "Sprichwörter", "Proverbios", "Proverbi"}},
    {Control::MnuZvuk, {"Record", "Aufnehmen", "Grabar", "Registrare"}},
    {Control::ChStand, {"Default", "Standard", "Estandarde", "Standard"}},
    {Control::MnuText, {"&Text", "&Text", "&Texto", "&Testo"}},
    {Control::MnuOpenT, {"Open", "Öffnen", "Abrír", "Aprire"}},
    {Control::MnuTextSav, {"Save", "Speichern", "Guardar", "Spostare"}},
    {Control::MnuAuto, {"Message at windows start", "Gruß beim Windows-Start", "Mensaje al iniciar Windows", "Messaggio al iniziare Windows"}},
    {Control::Yes, {"Set active", "Aktivieren", "Activar", "Attivare"}},
    {Control::No, {"Remove", "Deaktivieren", "Remover", "Disattivare"}},
    {Control::Command2, {"Insert", "Einfügen", "Traer", "Incollare"}},
    {Control::Fileopen, {"find other &characters...", "&Andere Figur suchen...", "Busca otros muñequitos", "Cerca altri personaggi"}},
    {Control::FileExit, {"&Exit", "&Beenden", "&Salír", "&Uscire"}},
    {Control::MnuJezik, {"&Language", "&Sprache", "&Lengua", "&Lingua"}},
    {Control::MnuDeut, {"German", "De&utsch", "Aleman", "Tedesco"}},
    {Control::MnuEngl, {"&English", "&Englisch", "&Ingles", "&Inglese"}},
    {Control::MnuEsp, {"Spanish", "Spanisch", "Español", "Spagnolo"}},
    {Control::MnuItal, {"Italian", "Italienisch", "Italiano", "Italiano"}},
    {Control::TextFrame, {"Text", "Texteingabe", "Texto", "Testo"}},
    {Control::ChcBlase, {"Display &word balloon", "Sprechblase anzeigen", "Muestra globo del discurso", "Mostra aerostato di parola"}},
    {Control::Brzi, {"Speed", "Geschwindigkeit", "Velocidad", "Velocità"}},
    {Control::Visi, {"Pitch", "Stimmhöhe", "Tono", "Tono"}},
    {Control::Glas, {"Volume", "Lautstärke", "Volumen", "Volumen"}},
    {Control::Read, {"&Read!", "&Lies!", "&Lee!", "&Legge!"}},
    {Control::Stop, {"&Stop!", "&Warte mal!", "&¡Para!", "&Interrompere!"}},
    {Control::Animate, {"&Animate!", "&Tue was!", "&Haz algo!", "&Faccia qualcosa!"}},
    {Control::Move, {"Move!", "Bewe&g' dich!", "¡Mueve te!", "¡Muovete!"}},
};

// Access keys clash neither with the menu bar's nor with the buttons' of the same language.
const CaptionRow kReadingMenuRows[] = {
    {Control::MnuReading, {"Rea&ding", "&Vorlesen", "Le&ctura", "Lettu&ra"}},
    {Control::MnuPause, {"&Pause / Resume", "&Pause / Weiter", "&Pausa / Continuar", "&Pausa / Riprendi"}},
    {Control::MnuNextSentence, {"&Next sentence", "&Nächster Satz", "Frase &siguiente", "Frase &successiva"}},
    {Control::MnuPreviousSentence, {"Pre&vious sentence", "&Vorheriger Satz", "Frase &anterior", "Frase p&recedente"}},
    {Control::MnuRecCancel, {"Cancel &recording", "Aufnahme abbre&chen", "Cancelar &grabación", "Annulla registra&zione"}},
};

const ColumnStrings kColumns[] = {
    {3, "Finished!", "There is a file with the same name! Overwrite?"},
    {1, "Fertig!", "Die Datei mit dem gleichen Namen ist schon vorhanden! Überschreiben?"},
    {2, "¡Grabado!", "Un archivo con el mismo nombre existe ya. ¿Esta seguro?"},
    {4, "Finito!", "Una cartella con il stesso nome existe gìa. E sicuro che vuole continuare?"},
};

} // namespace

std::optional<Column> columnForCode(const QString& code)
{
    if (code == kEnglish)
        return Column::English;
    if (code == kGerman)
        return Column::German;
    if (code == kSpanish)
        return Column::Spanish;
    if (code == kItalian)
        return Column::Italian;
    return std::nullopt;
}

std::span<const CaptionRow> captionRows()
{
    return kRows;
}

std::span<const CaptionRow> readingMenuRows()
{
    return kReadingMenuRows;
}

std::optional<Column> columnForIndex(std::uint8_t languageIndex)
{
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        if (kColumns[i].languageIndex == languageIndex)
            return Column(i);
    }
    return std::nullopt;
}

const ColumnStrings& columnStrings(Column column)
{
    return kColumns[std::size_t(column)];
}

} // namespace language
