/*
 * Keeps ProgramState, the main view, the stored setting and the character's speech language in
 * step with the chosen code. A menu switch stores the code in the state, persists it, then lets
 * applyLanguage derive everything else from the state alone.
 */
#include "language/interface_language.h"

#include "language/caption_table.h"
#include "language/language_codes.h"
#include "language/languages.h"
#include "platform/agent.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"
#include "view/main_view.h"
#include "view/program_state.h"

namespace {

QString codeForItem(Control item)
{
    switch (item) {
    case Control::GermanItem:
        return language::kGerman;
    case Control::EnglishItem:
        return language::kEnglish;
    case Control::SpanishItem:
        return language::kSpanish;
    case Control::ItalianItem:
        return language::kItalian;
    default:
        // Any other control yields an empty code, which languageItemClicked ignores.
        return {};
    }
}

} // namespace

InterfaceLanguage::InterfaceLanguage(MainView& view, ProgramState& state, SettingsStore& settings,
                                     OpenRecordSets openRecordSets)
    : m_view(view)
    , m_state(state)
    , m_settings(settings)
    , m_openRecordSets(std::move(openRecordSets))
{
}

void InterfaceLanguage::applyLanguage()
{
    if (const language::Language* l = language::findLanguage(m_state.languageCode)) {
        // Only a known code updates the index; otherwise the previous index stays and is the one
        // the record sets are reopened with.
        m_state.languageIndex = l->index;
        m_state.finishedText = QString::fromUtf8(l->finishedText);
        m_state.overwritePrompt = QString::fromUtf8(l->overwritePrompt);
        for (const language::CaptionRow& row : language::captionRows())
            m_view.setCaption(row.control, language::text(row, l->column));
        m_view.setSpokenNames(language::spokenNames(l->column));
        m_view.setDialogLanguage(QString::fromLatin1(l->dialogLanguage));
    }
    if (m_openRecordSets)
        m_openRecordSets(m_state.languageIndex);
}

void InterfaceLanguage::languageItemClicked(Control item)
{
    const QString code = codeForItem(item);
    if (!code.isEmpty())
        selectLanguage(code);
}

void InterfaceLanguage::selectLanguage(const QString& code)
{
    // The code must be in the state before applyLanguage, which reads it from there.
    m_state.languageCode = code;
    if (m_state.character)
        m_state.character->setLanguageId(language::languageIdForCode(code));
    m_settings.setValue(setting_keys::kLanguageCode, code);
    applyLanguage();
}

void InterfaceLanguage::russianClicked()
{
    // Runs while the code is still the previous interface language, so captions and record sets
    // follow that language. Once the code is "&H0419", later applyLanguage calls find no language
    // and change no caption. The character gets identifier 0x419, that is 1049.
    applyLanguage();
    m_state.languageCode = language::kRussian;
    if (m_state.character)
        m_state.character->setLanguageId(language::languageIdForCode(language::kRussian));
    m_settings.setValue(setting_keys::kLanguageCode, language::kRussian);
}
