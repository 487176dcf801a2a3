#include "startup_extras/greeting.h"

#include "app/form_context.h"
#include "language/languages.h"
#include "platform/autostart.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/timer.h"

#include <QDir>

namespace {

const QString kGreetingKey = QStringLiteral("poruka");
const QString kEntryName = QStringLiteral("Lexorama");
const QString kExecutable = QStringLiteral("lexorama");

} // namespace

void Greeting::yesClicked()
{
    const language::Language& l = language::settleLanguage(m_ctx.state.languageCode);
    m_ctx.state.greetingText = m_ctx.dialogs.inputText(QString::fromUtf8(l.loginGreetingPrompt));
    // Written again on every use; whether it worked is not the user's concern here.
    m_ctx.autostart.setRunEntry(kEntryName, QDir(m_ctx.state.programDir).filePath(kExecutable));
    m_ctx.settings.setValue(kGreetingKey, m_ctx.state.greetingText);
}

void Greeting::noClicked()
{
    m_ctx.autostart.deleteRunEntry(kEntryName);
    m_ctx.settings.setValue(kGreetingKey, QString());
}

void Greeting::timer2Tick()
{
    m_ctx.state.greetingText = m_ctx.settings.value(kGreetingKey);
    QString text = m_ctx.state.greetingText;
    if (text.isEmpty())
        text = QString::fromUtf8(language::settleLanguage(m_ctx.state.languageCode).loginGreeting);
    if (m_ctx.current)
        m_ctx.current->speak(text);
    m_ctx.timer2.stop();
}
