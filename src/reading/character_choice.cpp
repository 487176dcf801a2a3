#include "reading/character_choice.h"

#include "app/form_context.h"
#include "language/language_codes.h"
#include "platform/dialogs.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"
#include "reading/reading_commands.h"
#include "reading/speech_text.h"

namespace {
const QString kDialogError = QStringLiteral("Fehler! Error! ¡Erore! ");
}

QString CharacterChoice::greetingPhrases(const QString& code)
{
    if (code == language::kEnglish)
        return QStringLiteral("Hallo! | How are you? | Beautiful weather today, isn't it? ")
               + QStringLiteral("| Well, what I should do now?| Hallo, what I can do for you?| Hallo master, can I help you?");
    if (code == language::kGerman)
        return QStringLiteral("Hallo! | Wie geht es dir? | Ich wünsche dir einen recht schönen Tag! ")
               + QStringLiteral("| Was kann ich für dich tun, mein Herr?| Hallo, lange nicht gesehen!| Hallo, kann ich dir irgendwie behilflich sein?");
    if (code == language::kSpanish)
        return QStringLiteral("¡Hola!  | ¿Como te va? |¡Hoy tenemos un buen tiempo, no es verdad!| Hola, mi señor.")
               + QStringLiteral("| Que cosa puedo hacer para ti?| Buenos dias, mi señor! Estoy dispuesto a servirle.| ¡Tanto tempo, que no nos hemos visto!");
    return QStringLiteral("¡Buon giorno!  | Come stai? |Abbiamo un bel tiempo oggì, non è vero?| Buon giorno, mio signore.")
           + QStringLiteral("| Che cosa posso fare per Lei?| Le va bene, o no! Sono disponibile di servirle.| ¡Non ci abbiamo visti tanto tempo!");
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
        m_ctx.dialogs.message(QStringLiteral("Error!!! Agent is not OK!"));
        m_ctx.settings.remove(setting_keys::kCharacterPath);
        // The user's text and settings are still in the window: go on with the character the
        // next start would take, and end only when that one cannot be loaded either.
        if (!m_ctx.agent.load(kCharacterId, m_ctx.state.charsDir + QStringLiteral("merlin.acs"))) {
            m_ctx.abort(1);
            return;
        }
    }
    m_ctx.current = m_ctx.agent.character(kCharacterId);
    if (loaded)
        m_ctx.settings.setValue(setting_keys::kCharacterPath, chosen.path);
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

    m_ctx.state.greetingText = m_ctx.settings.value(setting_keys::kGreeting);
    QString greeting = m_ctx.state.greetingText;
    if (greeting.isEmpty()) {
        const QString& code = m_ctx.state.languageCode;
        if (code != language::kEnglish && code != language::kGerman && code != language::kSpanish)
            m_ctx.state.languageCode = language::kItalian;
        greeting = greetingPhrases(m_ctx.state.languageCode);
    }
    if (c)
        c->speak(greeting);
    initPopupMenuCmds();
    m_commands.enableControls();
    view.setFocus(Control::AnimationList);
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
    m_commands.animate();
}

void CharacterChoice::animationListGotFocus()
{
    m_ctx.view.setDefaultButton(Control::Animate);
}
