#include "startup_extras/greeting.h"

#include "language/language_codes.h"
#include "platform/agent.h"
#include "platform/autostart.h"
#include "platform/dialogs.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"
#include "platform/timer.h"
#include "view/program_state.h"

#include <QDir>

namespace {

const QString kEntryName = QStringLiteral("Lexorama");
const QString kExecutable = QStringLiteral("lexorama");

// Prompt and phrase list of a language. A list holds alternatives separated by "|": the
// character says one of them, chosen anew each time. Blanks are part of the wording.
struct GreetingStrings {
    const char* prompt;
    const char* phrases;
};

const GreetingStrings kEnglish = {
    "Enter the message you would like to set at start windows!",
    "Hallo! | How are you? | Beautiful weather today, isn't it?| Hallo master, tell me what can I do for you! "
    "| Well, what I should do now?| Hallo, what I can do for you today?| Hallo master, can I help you?"};
const GreetingStrings kGerman = {
    "Geben sie den Gruß beim Windows-Start ein!",
    "Hallo! | Wie geht es dir? | Ich wünsche dir einen recht schönen Tag! |  Guten Tag, mein Herr, was kann ich für "
    "dich tun?"
    "| Was kann ich für dich tun, mein Herr?| Hallo, lange nicht gesehen!| Hallo, kann ich dir irgendwie behilflich "
    "sein?| Tja, heute haben wir kein schönes Wetter, oder?"};
const GreetingStrings kSpanish = {
    "Escrive su mensaje para que le diga el programa al iniciar Windows!",
    "¡Hola!  | ¿Como te va? |¡Hoy tenemos un buen tiempo, no es verdad!| Hola, mi señor."
    "| Que cosa puedo hacer para ti?| Buenos dias, mi señor! Estoy dispuesto a servirle.| ¡Tanto tempo, que no nos "
    "hemos visto!"};
const GreetingStrings kItalian = {
    "Scrive il tuo messaggio che te saluta il programma al iniziare windows!",
    "¡Buon giorno!  | Come stai? |Abbiamo un bel tiempo oggì, non è vero?| Buon giorno, mio signore."
    "| Che cosa posso fare per Lei?| Le va bene, o no! Sono disponibile di servirle.| ¡Non ci abbiamo visti tanto "
    "tempo!"};

// English, German and Spanish are tested; any other code turns into Italian for the rest of
// the run (the stored language is left alone).
const GreetingStrings& stringsFor(QString& code)
{
    if (code == language::kEnglish)
        return kEnglish;
    if (code == language::kGerman)
        return kGerman;
    if (code == language::kSpanish)
        return kSpanish;
    code = language::kItalian;
    return kItalian;
}

} // namespace

void Greeting::switchOn()
{
    const GreetingStrings& strings = stringsFor(m_state.languageCode);
    m_state.greetingText = m_dialogs.inputText(QString::fromUtf8(strings.prompt));
    // Written again on every use; whether it worked is not the user's concern here.
    m_autostart.setRunEntry(kEntryName, QDir(m_state.programDir).filePath(kExecutable));
    m_settings.setValue(setting_keys::kGreeting, m_state.greetingText);
}

void Greeting::switchOff()
{
    m_autostart.deleteRunEntry(kEntryName);
    m_settings.setValue(setting_keys::kGreeting, QString());
}

void Greeting::greet()
{
    m_state.greetingText = m_settings.value(setting_keys::kGreeting);
    QString text = m_state.greetingText;
    if (text.isEmpty())
        text = QString::fromUtf8(stringsFor(m_state.languageCode).phrases);
    if (m_state.character)
        m_state.character->speak(text);
    m_greetingTimer.stop();
}
