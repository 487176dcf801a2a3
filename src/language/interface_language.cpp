#include "language/interface_language.h"

#include "app/form_context.h"
#include "language/caption_table.h"
#include "language/language_codes.h"
#include "language/languages.h"
#include "platform/settings_store.h"

namespace {

const QString kLanguageKey = QStringLiteral("jezik");

QString codeForItem(Control item)
{
    switch (item) {
    case Control::MnuDeut:
        return language::kGerman;
    case Control::MnuEngl:
        return language::kEnglish;
    case Control::MnuEsp:
        return language::kSpanish;
    case Control::MnuItal:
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
    if (const language::Language* l = language::findLanguage(m_ctx.state.languageCode)) {
        m_ctx.state.languageIndex = l->index;
        m_ctx.state.finishedText = QString::fromUtf8(l->finishedText);
        m_ctx.state.overwritePrompt = QString::fromUtf8(l->overwritePrompt);
        for (const language::CaptionRow& row : language::captionRows())
            m_ctx.view.setCaption(row.control, language::text(row, l->column));
        m_ctx.view.setSpokenNames(language::spokenNames(l->column));
        m_ctx.view.setDialogLanguage(QString::fromLatin1(l->dialogLanguage));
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
    m_ctx.settings.setValue(kLanguageKey, code);
    applyLanguage();
}

void InterfaceLanguage::andereClicked()
{
    applyLanguage();
    m_ctx.state.languageCode = language::kRussian;
    if (m_ctx.current)
        m_ctx.current->setLanguageId(language::languageIdForCode(language::kRussian));
    m_ctx.settings.setValue(kLanguageKey, language::kRussian);
    m_ctx.view.setCyrillicFont();
}
