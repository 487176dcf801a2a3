/*
 * Holds the four interface languages as one static table in Column order, each entry with its
 * code, column, language index and texts. Entries are looked up by code, by index or by column.
 * Lookups by code compare exact text, so "&h409" matches nothing. The fallback functions turn an
 * unknown code into the Italian entry, and settleLanguage also writes that entry's code back into
 * the caller's string.
 */
#include "language/languages.h"

#include "language/language_codes.h"

#include <iterator>

namespace language {

namespace {

// The greeting after a character is chosen and the one at login are the same in these two.
constexpr char kSpanishGreeting[] =
    "¡Hola!  | ¿Como te va? |¡Hoy tenemos un buen tiempo, no es verdad!| Hola, mi señor."
    "| Que cosa puedo hacer para ti?| Buenos dias, mi señor! Estoy dispuesto a servirle.| ¡Tanto tempo, que no nos "
    "hemos visto!";
// Used for both greeting fields of the Italian entry, as kSpanishGreeting is for Spanish; the
// pieces are separated by '|'.
constexpr char kItalianGreeting[] =
    "¡Buon giorno!  | Come stai? |Abbiamo un bel tiempo oggì, non è vero?| Buon giorno, mio signore."
    "| Che cosa posso fare per Lei?| Le va bene, o no! Sono disponibile di servirle.| ¡Non ci abbiamo visti tanto "
    "tempo!";

// In Column order. Exact to the letter, slips of the original wording included: users know
// the program by these words.
const Language kLanguages[] = {
    {kEnglish, Column::English, 3, 1033, "en", "Finished!", "There is a file with the same name! Overwrite?",
     "en", "AuthorPageEnglish", "HomePageEnglish",
     "Hallo! | How are you? | Beautiful weather today, isn't it? "
     "| Well, what I should do now?| Hallo, what I can do for you?| Hallo master, can I help you?",
     "Hallo! | How are you? | Beautiful weather today, isn't it?| Hallo master, tell me what can I do for you! "
     "| Well, what I should do now?| Hallo, what I can do for you today?| Hallo master, can I help you?",
     "Enter the message you would like to set at start windows!", "Speed", "Pitch"},
    {kGerman, Column::German, 1, 1031, "de", "Fertig!",
     "Die Datei mit dem gleichen Namen ist schon vorhanden! Überschreiben?", "de", "AuthorPageGerman",
     "HomePageGerman",
     "Hallo! | Wie geht es dir? | Ich wünsche dir einen recht schönen Tag! "
     "| Was kann ich für dich tun, mein Herr?| Hallo, lange nicht gesehen!| Hallo, kann ich dir irgendwie behilflich sein?",
     "Hallo! | Wie geht es dir? | Ich wünsche dir einen recht schönen Tag! |  Guten Tag, mein Herr, was kann ich für "
     "dich tun?"
     "| Was kann ich für dich tun, mein Herr?| Hallo, lange nicht gesehen!| Hallo, kann ich dir irgendwie behilflich "
     "sein?| Tja, heute haben wir kein schönes Wetter, oder?",
     "Geben sie den Gruß beim Windows-Start ein!", "Geschwindigkeit", "Stimmhöhe"},
    {kSpanish, Column::Spanish, 2, 1034, "es", "¡Grabado!", "Un archivo con el mismo nombre existe ya. ¿Esta seguro?",
     "es", "AuthorPageSpanish", "HomePageSpanish", kSpanishGreeting, kSpanishGreeting,
     "Escrive su mensaje para que le diga el programa al iniciar Windows!", "Velocidad", "Tono"},
    // Italian shares the English home page.
    {kItalian, Column::Italian, 4, 1040, "it", "Finito!",
     "Una cartella con il stesso nome existe gìa. E sicuro che vuole continuare?", "it", "AuthorPageItalian",
     "HomePageEnglish", kItalianGreeting, kItalianGreeting,
     "Scrive il tuo messaggio che te saluta il programma al iniziare windows!", "Velocità", "Tono"},
};

} // namespace

// Linear scan of four entries. The pointer refers into the static table, and null means no exact
// match, as for the Russian code.
const Language* findLanguage(const QString& code)
{
    for (const Language& l : kLanguages) {
        if (l.code == code)
            return &l;
    }
    return nullptr;
}

// No entry has index 0, so 0 always gives null.
const Language* findLanguageByIndex(std::uint8_t index)
{
    for (const Language& l : kLanguages) {
        if (l.index == index)
            return &l;
    }
    return nullptr;
}

// The column is the array index, which is why kLanguages must stay in Column order; the column
// must be one of the four.
const Language& languageOf(Column column)
{
    return kLanguages[std::size_t(column)];
}

const Language& languageOrItalian(const QString& code)
{
    const Language* l = findLanguage(code);
    return l ? *l : languageOf(Column::Italian);
}

// Normalizes the caller's code: a known code stays as it is, and any other, such as "&H0419" or
// "&h409", becomes "&H0410" along with the Italian entry.
const Language& settleLanguage(QString& code)
{
    const Language& l = languageOrItalian(code);
    code = l.code;
    return l;
}

} // namespace language
