/*
 * Drives a HelpView from the interface language held in ProgramState, so the logic never touches
 * widgets. A per-Column table supplies which panel to show, the author tool tip and the download
 * hint. load fills the title and download hint, and applyLanguage picks the panel, text and tool
 * tip. The open methods turn a page key and file name into an address for the Browser. Each step
 * looks the language up again from the state's code, so an unknown code leaves the language
 * captions untouched and makes the language-bound buttons do nothing.
 */
#include "help_window/help_window.h"

#include "help_window/help_view.h"
#include "language/languages.h"
#include "language/local_pages.h"
#include "platform/browser.h"
#include "view/main_view.h"
#include "view/program_state.h"

#include <QCoreApplication>
#include <QVersionNumber>

using language::Column;

namespace {

// One row per interface language; Italian reuses the German panel and tells its text apart through
// GermanPanelText.
struct LanguageTexts {
    HelpView::Panel panel;
    const char* authorToolTip;
    const char* downloadCaption;
};

// Rows are laid out in Column order (English, German, Spanish, Italian), so the column's value is
// the array index; the column must be one of the four.
const LanguageTexts& textsFor(Column column)
{
    static const LanguageTexts texts[] = {
        {HelpView::Panel::English, "Send a mail to the author!", "Download: additional speech engines, agents..."},
        {HelpView::Panel::German, "Schick' eine Mail zum Programmautor!",
         "Download: andere Sprachmaschinen, Sprachfiguren..."},
        {HelpView::Panel::Spanish, "Manda una mail al autor del programa!", "Bajar: otras speech engines, agentes..."},
        {HelpView::Panel::German, "Scrive una mail al autore del programma!", "Download: altre speech engines, agenti..."},
    };
    return texts[std::size_t(column)];
}

} // namespace

HelpWindow::HelpWindow(HelpView& view, const ProgramState& state, Browser& browser, DeploymentValue deploymentValue)
    : m_view(view)
    , m_state(state)
    , m_browser(browser)
    , m_deploymentValue(std::move(deploymentValue))
{
}

QString HelpWindow::titleAndVersion(const QString& name, const QString& version)
{
    // Missing segments read as 0: "1.3" gives "Name, 1.3.0", and an empty or unparsable version
    // gives "Name, 0.0.0".
    const QVersionNumber v = QVersionNumber::fromString(version);
    return QStringLiteral("%1, %2.%3.%4").arg(name).arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

void HelpWindow::load()
{
    // The download hint is set only for a known code, while the title below is set regardless.
    if (const language::Language* l = language::findLanguage(m_state.languageCode))
        m_view.setDownloadCaption(QString::fromUtf8(textsFor(l->column).downloadCaption));
    m_view.setTitleCaption(titleAndVersion(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
}

void HelpWindow::applyLanguage()
{
    const language::Language* l = language::findLanguage(m_state.languageCode);
    if (!l)
        return;
    const LanguageTexts& texts = textsFor(l->column);
    // Exactly one of the three panels ends up shown, since the row's panel is always one of them.
    for (HelpView::Panel p : {HelpView::Panel::German, HelpView::Panel::English, HelpView::Panel::Spanish})
        m_view.setPanelShown(p, p == texts.panel);
    m_view.setAuthorToolTip(QString::fromUtf8(texts.authorToolTip));
    // Only the German panel carries two texts: German shows the German one, Italian the Italian
    // one.
    if (texts.panel == HelpView::Panel::German) {
        const bool italian = l->column == Column::Italian;
        m_view.setGermanPanelTextVisible(HelpView::GermanPanelText::German, !italian);
        m_view.setGermanPanelTextVisible(HelpView::GermanPanelText::Italian, italian);
    }
}

void HelpWindow::openAuthorPage()
{
    // An unknown code opens nothing; the characters page below needs no language key and always
    // opens.
    if (const language::Language* l = language::findLanguage(m_state.languageCode))
        open(QString::fromLatin1(l->authorPageKey), QStringLiteral("author.html"));
}

void HelpWindow::openHomePage()
{
    if (const language::Language* l = language::findLanguage(m_state.languageCode))
        open(QString::fromLatin1(l->homePageKey), QStringLiteral("home.html"));
}

void HelpWindow::openCharactersPage()
{
    open(QStringLiteral("CharactersPage"), QStringLiteral("characters.html"));
}

void HelpWindow::open(const QString& key, const QString& page)
{
    // Whether a browser took the page is not looked at.
    m_browser.open(language::pageAddress(m_state, m_deploymentValue, key, page));
}
