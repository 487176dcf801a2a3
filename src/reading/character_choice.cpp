/*
 * Lets the user pick a character file and loads it under kCharacterId in place of the current one.
 * It then prepares the window: animation list, pop-up command, a place beside the Read button,
 * greeting and enabled controls. A refused file is reported and the stored path removed. The
 * default merlin.acs from the characters folder is then tried, and the process aborts with exit
 * code 1 only if that fails too. The settings store keeps the path only of a file that loaded.
 */
#include "reading/character_choice.h"

#include "language/language_codes.h"
#include "language/languages.h"
#include "platform/agent.h"
#include "platform/dialogs.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"
#include "reading/reading_commands.h"
#include "reading/speech_text.h"
#include "view/main_view.h"
#include "view/program_state.h"

namespace {
const QString kDialogError = QStringLiteral("Fehler! Error! ¡Erore! ");
}

void reading::reportRefusedCharacter(Dialogs& dialogs, SettingsStore& settings)
{
    dialogs.message(QStringLiteral("Error!!! Agent is not OK!"));
    settings.remove(setting_keys::kCharacterPath);
}

QString CharacterChoice::greetingPhrases(const QString& code)
{
    return QString::fromUtf8(language::languageOrItalian(code).choiceGreeting);
}

void CharacterChoice::chooseAnother()
{
    Dialogs::FileRequest request;
    request.initialDir = m_state.charsDir;
    request.filter = QStringLiteral("Microsoft Agent Characters (*.acs)|*.acs");
    request.filterIndex = 1;
    const Dialogs::FileResult chosen = m_dialogs.openFile(request);
    if (chosen.outcome == Dialogs::Outcome::Cancelled)
        return;
    if (chosen.outcome == Dialogs::Outcome::Failed) {
        // A failed dialog shows the error with the path, then the error alone, and leaves no
        // character in the state.
        m_dialogs.message(kDialogError + chosen.path);
        m_dialogs.message(kDialogError);
        m_state.character = nullptr;
        return;
    }

    // The pointer is cleared before the unload, so the state never points at an unloaded
    // character.
    m_state.character = nullptr;
    m_agent.unload(kCharacterId);
    const bool loaded = m_agent.load(kCharacterId, chosen.path);
    if (!loaded) {
        reading::reportRefusedCharacter(m_dialogs, m_settings);
        // The user's text and settings are still in the window: go on with the character the
        // next start would take, and end only when that one cannot be loaded either.
        if (!m_agent.load(kCharacterId, m_state.charsDir + QStringLiteral("merlin.acs"))) {
            m_abort(1);
            return;
        }
    }
    m_state.character = m_agent.character(kCharacterId);
    // After the fallback the path stays removed, so the next start takes the default character
    // again.
    if (loaded)
        m_settings.setValue(setting_keys::kCharacterPath, chosen.path);
    m_state.characterChosen = true;
    AgentCharacter* c = m_state.character;
    if (c)
        c->setLanguageId(language::languageIdForCode(m_state.languageCode));
    fillAnimationList();
    MainView& view = m_view;
    if (c) {
        // The character stands 3450 twips right of and 900 twips below the Read button's corner,
        // converted to pixels. For example, left 1500 twips at 15 twips per pixel gives (1500 +
        // 3450) / 15 = 330.
        c->setLeft(reading::roundHalfEven((view.leftTwips(Control::Read) + 3450) / view.twipsPerPixelX()));
        c->setTop(reading::roundHalfEven((view.topTwips(Control::Read) + 900) / view.twipsPerPixelY()));
        c->show();
    }
    view.bringToFront();

    m_state.greetingText = m_settings.value(setting_keys::kGreeting);
    QString greeting = m_state.greetingText;
    // A stored greeting wins; if it is empty, the character greets with the phrases of the current
    // language.
    if (greeting.isEmpty()) {
        language::settleLanguage(m_state.languageCode);
        greeting = greetingPhrases(m_state.languageCode);
    }
    if (c)
        c->speak(greeting);
    initPopupMenuCmds();
    m_commands.enableControls();
    view.setFocus(Control::AnimationList);
    // Called directly so that Animate becomes the default button, as when the list gains focus
    // itself.
    animationListGotFocus();
}

void CharacterChoice::fillAnimationList()
{
    // Without a character the list is emptied.
    m_view.setAnimationNames(m_state.character ? m_state.character->animationNames() : QStringList());
}

void CharacterChoice::initPopupMenuCmds()
{
    if (AgentCharacter* c = m_state.character) {
        c->removeAllCommands();
        c->addCommand(QStringLiteral("AdvCharOptions"), QStringLiteral("&Advanced Character Options"));
    }
}

void CharacterChoice::animationListClick()
{
    m_view.setEnabled(Control::Animate, true);
}

void CharacterChoice::animationListDoubleClick()
{
    m_commands.animate();
}

void CharacterChoice::animationListGotFocus()
{
    m_view.setDefaultButton(Control::Animate);
}
