/*
 * Carries out the greeting menu items and the timed greeting, all sharing ProgramState and the
 * stored greeting setting. switchOn asks for a text, enters the program into autostart and stores
 * the text. switchOff removes the entry and stores an empty text. greet reads the stored text,
 * falls back to the language's own greeting, lets any character speak it and stops its timer, so
 * it runs once.
 */
#include "startup_extras/greeting.h"

#include "language/languages.h"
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

} // namespace

void Greeting::switchOn()
{
    const language::Language& l = language::settleLanguage(m_state.languageCode);
    m_state.greetingText = m_dialogs.inputText(QString::fromUtf8(l.loginGreetingPrompt));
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
    // Reloaded on every tick, so ProgramState follows the stored setting.
    m_state.greetingText = m_settings.value(setting_keys::kGreeting);
    QString text = m_state.greetingText;
    if (text.isEmpty())
        text = QString::fromUtf8(language::settleLanguage(m_state.languageCode).loginGreeting);
    // Without a character nothing is said, but the timer still stops.
    if (m_state.character)
        m_state.character->speak(text);
    m_greetingTimer.stop();
}
