#include "reading/character_choice.h"

#include "app/form_context.h"
#include "language/language_codes.h"
#include "language/languages.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "reading/reading_commands.h"
#include "reading/speech_text.h"

namespace {
const QString kDialogError = QStringLiteral("Fehler! Error! ¡Erore! ");
}

void reading::reportRefusedCharacter(Dialogs& dialogs, SettingsStore& settings)
{
    dialogs.message(QStringLiteral("Error!!! Agent is not OK!"));
    settings.remove(QStringLiteral("pfad"));
}

QString CharacterChoice::greetingPhrases(const QString& code)
{
    return QString::fromUtf8(language::languageOrItalian(code).choiceGreeting);
}

void CharacterChoice::chooseAnother()
{
    Dialogs::FileRequest request;
    request.initialDir = m_ctx.state.charsDir;
    request.filter = QStringLiteral("Microsoft Agent Characters (*.acs)|*.acs");
    request.filterIndex = 1;
    const Dialogs::FileResult chosen = m_ctx.dialogs.openFile(request);
    if (chosen.outcome == Dialogs::Outcome::Cancelled)
        return;
    if (chosen.outcome == Dialogs::Outcome::Failed) {
        m_ctx.dialogs.message(kDialogError + chosen.path);
        m_ctx.dialogs.message(kDialogError);
        m_ctx.current = nullptr;
        return;
    }

    m_ctx.current = nullptr;
    m_ctx.agent.unload(kCharacterId);
    const bool loaded = m_ctx.agent.load(kCharacterId, chosen.path);
    if (!loaded) {
        reading::reportRefusedCharacter(m_ctx.dialogs, m_ctx.settings);
        // The user's text and settings are still in the window: go on with the character the
        // next start would take, and end only when that one cannot be loaded either.
        if (!m_ctx.agent.load(kCharacterId, m_ctx.state.charsDir + QStringLiteral("merlin.acs"))) {
            m_ctx.abort(1);
            return;
        }
    }
    m_ctx.current = m_ctx.agent.character(kCharacterId);
    if (loaded)
        m_ctx.settings.setValue(QStringLiteral("pfad"), chosen.path);
    m_ctx.state.characterChosen = true;
    AgentCharacter* c = m_ctx.current;
    if (c)
        c->setLanguageId(language::languageIdForCode(m_ctx.state.languageCode));
    fillAnimationList();
    MainView& view = m_ctx.view;
    if (c) {
        c->setLeft(reading::roundHalfEven((view.leftTwips(Control::Read) + 3450) / view.twipsPerPixelX()));
        c->setTop(reading::roundHalfEven((view.topTwips(Control::Read) + 900) / view.twipsPerPixelY()));
        c->show();
    }
    view.bringToFront();

    m_ctx.state.greetingText = m_ctx.settings.value(QStringLiteral("poruka"));
    QString greeting = m_ctx.state.greetingText;
    if (greeting.isEmpty()) {
        language::settleLanguage(m_ctx.state.languageCode);
        greeting = greetingPhrases(m_ctx.state.languageCode);
    }
    if (c)
        c->speak(greeting);
    initPopupMenuCmds();
    m_commands.enableControls();
    view.setFocus(Control::AnimationListBox);
    animationListGotFocus();
}

void CharacterChoice::fillAnimationList()
{
    m_ctx.view.setAnimationNames(m_ctx.current ? m_ctx.current->animationNames() : QStringList());
}

void CharacterChoice::initPopupMenuCmds()
{
    if (AgentCharacter* c = m_ctx.current) {
        c->removeAllCommands();
        c->addCommand(QStringLiteral("AdvCharOptions"), QStringLiteral("&Advanced Character Options"));
    }
}

void CharacterChoice::animationListClick()
{
    m_ctx.view.setEnabled(Control::Animate, true);
}

void CharacterChoice::animationListDoubleClick()
{
    m_commands.command1Click(0);
}

void CharacterChoice::animationListGotFocus()
{
    m_ctx.view.setDefaultButton(Control::Animate);
}
