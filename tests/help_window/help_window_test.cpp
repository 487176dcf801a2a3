/*
 * Tests the info window's logic against a fake view: which of its three panels each interface
 * language shows, the German panel's German or Italian text, the author tool tip, the download
 * caption, and which page each button opens. Pages are local files under the program directory by
 * language unless a deployment value gives an address. The last tests check the title formatting
 * and the real form's built-in texts, buttons and version label.
 */
#include "common/form_fixture.h"
#include "common/test_support.h"
#include "help_window/help_form.h"
#include "help_window/help_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

using Panel = HelpView::Panel;

// The window as built: the German panel shown with the German text, the others hidden.
class FakeHelpView : public HelpView
{
public:
    // Records each panel's flag; inView then insists that exactly one of them is true.
    void setPanelShown(Panel p, bool shown) override { panels[p] = shown; }
    // The German panel holds both a German and an Italian text, and each flag goes to its own
    // field.
    void setGermanPanelTextVisible(GermanPanelText t, bool v) override
    {
        (t == GermanPanelText::German ? germanText : italianText) = v;
    }
    void setAuthorToolTip(const QString& t) override { toolTip = t; }
    void setTitleCaption(const QString& t) override { title = t; }
    void setDownloadCaption(const QString& t) override { download = t; }

    // Returns the single shown panel and fails the current test when none or several are shown;
    // with none shown it returns German.
    Panel inView() const
    {
        Panel shown = Panel::German;
        int count = 0;
        for (auto it = panels.cbegin(); it != panels.cend(); ++it)
            if (it.value()) {
                shown = it.key();
                ++count;
            }
        EXPECT_EQ(count, 1) << "exactly one panel in view";
        return shown;
    }

    // As built the German panel is in view, the state the unknown-language test expects to
    // survive.
    QMap<Panel, bool> panels{{Panel::German, true}, {Panel::English, false}, {Panel::Spanish, false}};
    bool germanText = true, italianText = false;
    // The title and download defaults match the form as built; an unsupported language leaves
    // download at this value.
    QString toolTip, title = "Label1", download = "Download: additional components";
};

struct HelpWindowTest : ::testing::Test, FormFixture {
    FakeHelpView view;
    // Shares the fixture's state, browser and deployment lookup, so a test changes the language
    // code or the deployment map and sees the effect here.
    HelpWindow help{view, state, browser, context.deploymentValue};
    HelpWindowTest() { state.programDir = "/opt/lexorama"; }
};

} // namespace

TEST_F(HelpWindowTest, EachLanguageShowsItsPanelTextToolTipAndHint)
{
    const struct {
        const char* code;
        Panel panel;
        bool italianText;
        const char* toolTip;
        const char* download;
    } cases[] = {
        {"&H407", Panel::German, false, "Schick' eine Mail zum Programmautor!",
         "Download: andere Sprachmaschinen, Sprachfiguren..."},
        {"&H409", Panel::English, false, "Send a mail to the author!", "Download: additional speech engines, agents..."},
        {"&H0C0A", Panel::Spanish, false, "Manda una mail al autor del programa!", "Bajar: otras speech engines, agentes..."},
        {"&H0410", Panel::German, true, "Scrive una mail al autore del programma!", "Download: altre speech engines, agenti..."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        FakeHelpView v;
        state.languageCode = k.code;
        // A fresh view and window per language, so flags left by an earlier case cannot hide a
        // missing update.
        HelpWindow w(v, state, browser, context.deploymentValue);
        w.load();
        w.applyLanguage();
        EXPECT_EQ(v.inView(), k.panel);
        // Checks a second panel is hidden: German when English should show, English in every other
        // case.
        EXPECT_FALSE(v.panels.value(k.panel == Panel::English ? Panel::German : Panel::English));
        EXPECT_EQ(v.toolTip, QString::fromUtf8(k.toolTip));
        EXPECT_EQ(v.download, QString::fromUtf8(k.download));
        // Italian has no panel of its own; it uses the German panel with the Italian text in place
        // of the German one.
        if (k.panel == Panel::German) {
            EXPECT_EQ(v.italianText, k.italianText);
            EXPECT_EQ(v.germanText, !k.italianText);
        }
    }
}

TEST_F(HelpWindowTest, ReopeningAfterASwitchFollowsTheLanguageButTheHintStays)
{
    state.languageCode = "&H0410";
    help.load();
    help.applyLanguage();
    EXPECT_TRUE(view.italianText);
    state.languageCode = "&H407";
    help.applyLanguage(); // the Info item again, window still open
    EXPECT_TRUE(view.germanText);
    EXPECT_FALSE(view.italianText);
    EXPECT_EQ(view.toolTip, "Schick' eine Mail zum Programmautor!");
    // The download caption stays Italian from the first load while the panel text and tool tip
    // switch to German.
    EXPECT_EQ(view.download, "Download: altre speech engines, agenti...");
}

TEST_F(HelpWindowTest, UnknownCodeKeepsTheBuiltInWindowAndItsButtonsQuiet)
{
    // &H0419 is none of the four supported codes, so the window keeps its built-in look and the
    // tool tip stays empty.
    state.languageCode = "&H0419";
    help.load();
    help.applyLanguage();
    EXPECT_EQ(view.inView(), Panel::German);
    EXPECT_TRUE(view.germanText);
    EXPECT_EQ(view.download, "Download: additional components");
    EXPECT_EQ(view.toolTip, QString());
    // The author and home pages open nothing for this code, yet the characters page falls back to
    // the English local page.
    help.openAuthorPage();
    help.openHomePage();
    EXPECT_TRUE(browser.opened.isEmpty());
    help.openCharactersPage();
    EXPECT_EQ(browser.opened, QStringList{"file:///opt/lexorama/pages/en/characters.html"});
}

TEST_F(HelpWindowTest, ButtonsOpenThePagesOfTheLanguage)
{
    const struct {
        const char* code;
        const char* author;
        const char* home;
    } ours[] = {
        {"&H409", "file:///opt/lexorama/pages/en/author.html", "file:///opt/lexorama/pages/en/home.html"},
        {"&H407", "file:///opt/lexorama/pages/de/author.html", "file:///opt/lexorama/pages/de/home.html"},
        {"&H0C0A", "file:///opt/lexorama/pages/es/author.html", "file:///opt/lexorama/pages/es/home.html"},
        {"&H0410", "file:///opt/lexorama/pages/it/author.html", "file:///opt/lexorama/pages/it/home.html"},
    };
    for (const auto& k : ours) {
        SCOPED_TRACE(k.code);
        browser.opened.clear();
        state.languageCode = k.code;
        help.openAuthorPage();
        help.openHomePage();
        EXPECT_EQ(browser.opened, (QStringList{k.author, k.home}));
    }

    // Deployment addresses take the place of the local pages: German author and home, the English
    // home page used for Italian, and one characters page for all.
    deployment = {{"AuthorPageGerman", "https://example.org/feedback"}, {"HomePageGerman", "https://example.org/de"},
                  {"HomePageEnglish", "https://example.org/"}, {"CharactersPage", "https://example.org/agents"}};
    browser.opened.clear();
    browser.works = false; // a browser that fails is not looked at
    state.languageCode = "&H407";
    help.openAuthorPage();
    help.openHomePage();
    state.languageCode = "&H0410";
    help.openHomePage();
    help.openCharactersPage();
    EXPECT_EQ(browser.opened, (QStringList{"https://example.org/feedback", "https://example.org/de",
                                           "https://example.org/", "https://example.org/agents"}));
}

TEST(HelpWindowTitle, NameAndThreePartVersion)
{
    // The version is formatted as three numeric parts: 2.01 reads as 2 and 1 with the missing
    // third part 0, and an empty version gives 0.0.0.
    EXPECT_EQ(HelpWindow::titleAndVersion("Lexorama", "1.3.0"), "Lexorama, 1.3.0");
    EXPECT_EQ(HelpWindow::titleAndVersion("Lexorama", "2.01"), "Lexorama, 2.1.0");
    EXPECT_EQ(HelpWindow::titleAndVersion("Lexorama", ""), "Lexorama, 0.0.0");
}

TEST(HelpForm, BuiltInTextsInEveryLanguageAndTheVersionLabel)
{
    FormFixture f;
    f.state.languageCode = "&H0C0A";
    // The version label is built from these application values.
    QCoreApplication::setApplicationName("Lexorama");
    QCoreApplication::setApplicationVersion("1.3.0");
    HelpWindowHost host(f.state, f.browser, f.context.deploymentValue);
    host.open();
    HelpForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<HelpForm*>(w))
            form = h;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Info");
    bool version = false;
    for (auto* l : form->findChildren<QLabel*>())
        version |= l->text() == "Lexorama, 1.3.0";
    EXPECT_TRUE(version);

    const auto texts = form->findChildren<QTextBrowser*>();
    // Four help texts, one per language, each longer than 1500 characters and each containing the
    // tag reference.
    ASSERT_EQ(texts.size(), 4);
    int visible = 0;
    for (QTextBrowser* t : texts) {
        EXPECT_GT(t->toPlainText().size(), 1500) << "a help text is missing";
        // The tag reference, its backslashes shown as they are typed.
        for (const char* tag : {R"(\Vol=n\)", R"(\Map=")", R"(\Mrk=n\)", R"(\Lst\)"})
            EXPECT_TRUE(t->toPlainText().contains(tag)) << tag;
        // A bool adds as 0 or 1, so this counts the texts visible within the form; exactly one may
        // be.
        visible += t->isVisibleTo(form);
    }
    EXPECT_EQ(visible, 1);
    bool spanish = false;
    for (QTextBrowser* t : texts)
        spanish |= t->isVisibleTo(form) && t->toPlainText().contains("Extras → Grabar");
    EXPECT_TRUE(spanish);

    auto buttons = form->findChildren<QPushButton*>();
    // Three buttons; the first carries the Spanish author tool tip and a click on the third opens
    // exactly one page.
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->toolTip(), "Manda una mail al autor del programa!");
    buttons[2]->click();
    EXPECT_EQ(f.browser.opened.size(), 1);
    host.close();
    EXPECT_FALSE(host.isOpen());
}
