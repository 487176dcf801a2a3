#include "language/interface_language.h"

#include "app/form_context.h"
#include "language/caption_table.h"
#include "language/language_codes.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"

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
        return {};
    }
}

} // namespace

InterfaceLanguage::InterfaceLanguage(FormContext& context, OpenRecordSets openRecordSets)
    : m_ctx(context)
    , m_openRecordSets(std::move(openRecordSets))
{
}

void InterfaceLanguage::applyLanguage()
{
    if (const std::optional<language::Column> column = language::columnForCode(m_ctx.state.languageCode)) {
        const language::ColumnStrings& strings = language::columnStrings(*column);
        m_ctx.state.languageIndex = strings.languageIndex;
        m_ctx.state.finishedText = QString::fromUtf8(strings.finishedText);
        m_ctx.state.overwritePrompt = QString::fromUtf8(strings.overwritePrompt);
        for (const language::CaptionRow& row : language::captionRows())
            m_ctx.view.setCaption(row.control, language::text(row, *column));
        m_ctx.view.setSpokenNames(language::spokenNames(*column));
        m_ctx.view.setDialogLanguage(QString::fromLatin1(strings.dialogLanguage));
    }
    if (m_openRecordSets)
        m_openRecordSets(m_ctx.state.languageIndex);
}

void InterfaceLanguage::languageItemClicked(Control item)
{
    const QString code = codeForItem(item);
    if (!code.isEmpty())
        selectLanguage(code);
}

void InterfaceLanguage::selectLanguage(const QString& code)
{
    m_ctx.state.languageCode = code;
    if (m_ctx.current)
        m_ctx.current->setLanguageId(language::languageIdForCode(code));
    m_ctx.settings.setValue(setting_keys::kLanguageCode, code);
    applyLanguage();
}

void InterfaceLanguage::russianClicked()
{
    applyLanguage();
    m_ctx.state.languageCode = language::kRussian;
    if (m_ctx.current)
        m_ctx.current->setLanguageId(language::languageIdForCode(language::kRussian));
    m_ctx.settings.setValue(setting_keys::kLanguageCode, language::kRussian);
    m_ctx.view.setCyrillicFont();
}
