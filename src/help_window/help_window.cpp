#include "help_window/help_window.h"

#include "app/form_context.h"
#include "help_window/help_view.h"
#include "language/languages.h"
#include "language/local_pages.h"
#include "platform/browser.h"

#include <QCoreApplication>
#include <QVersionNumber>

using language::Column;

namespace {

struct LanguageTexts {
    HelpView::Panel panel;
    const char* authorToolTip;
    const char* downloadCaption;
};

const LanguageTexts& textsFor(Column column)
{
    static const LanguageTexts texts[] = {
        {HelpView::Panel::Engl, "Send a mail to the author!", "Download: additional speech engines, agents..."},
        {HelpView::Panel::Njem, "Schick' eine Mail zum Programmautor!",
         "Download: andere Sprachmaschinen, Sprachfiguren..."},
        {HelpView::Panel::Espan, "Manda una mail al autor del programa!", "Bajar: otras speech engines, agentes..."},
        {HelpView::Panel::Njem, "Scrive una mail al autore del programma!", "Download: altre speech engines, agenti..."},
    };
    return texts[std::size_t(column)];
}

} // namespace

HelpWindow::HelpWindow(HelpView& view, FormContext& context)
    : m_view(view)
    , m_ctx(context)
{
}

QString HelpWindow::titleAndVersion(const QString& name, const QString& version)
{
    const QVersionNumber v = QVersionNumber::fromString(version);
    return QStringLiteral("%1, %2.%3.%4").arg(name).arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

void HelpWindow::load()
{
    if (const language::Language* l = language::findLanguage(m_ctx.state.languageCode))
        m_view.setDownloadCaption(QString::fromUtf8(textsFor(l->column).downloadCaption));
    m_view.setTitleCaption(titleAndVersion(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
}

void HelpWindow::applyLanguage()
{
    const language::Language* l = language::findLanguage(m_ctx.state.languageCode);
    if (!l)
        return;
    const LanguageTexts& texts = textsFor(l->column);
    for (HelpView::Panel p : {HelpView::Panel::Njem, HelpView::Panel::Engl, HelpView::Panel::Espan})
        m_view.movePanel(p, p == texts.panel ? 0 : HelpView::kOutOfView);
    m_view.setAuthorToolTip(QString::fromUtf8(texts.authorToolTip));
    if (texts.panel == HelpView::Panel::Njem) {
        const bool italian = l->column == Column::Italian;
        m_view.setNjemTextVisible(HelpView::NjemText::Text1, !italian);
        m_view.setNjemTextVisible(HelpView::NjemText::Text4, italian);
    }
}

void HelpWindow::command1Clicked()
{
    if (const language::Language* l = language::findLanguage(m_ctx.state.languageCode))
        open(QString::fromLatin1(l->authorPageKey), QStringLiteral("author.html"));
}

void HelpWindow::command2Clicked()
{
    if (const language::Language* l = language::findLanguage(m_ctx.state.languageCode))
        open(QString::fromLatin1(l->homePageKey), QStringLiteral("home.html"));
}

void HelpWindow::command3Clicked()
{
    open(QStringLiteral("CharactersPage"), QStringLiteral("characters.html"));
}

void HelpWindow::open(const QString& key, const QString& page)
{
    // Whether a browser took the page is not looked at.
    m_ctx.browser.open(language::pageAddress(m_ctx, key, page));
}
