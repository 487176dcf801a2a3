/*
 * Checks what assistive technology reads from the real main window in each interface language,
 * through Qt's accessibility interfaces. A table holds the expected names for the text box, the
 * animation list and each browser's four buttons and counter label; captioned controls must be
 * named by their caption without its mnemonic ampersand. Each pass also scans every child widget
 * so that no internal name appears in any name or description and every visible button, check box,
 * slider, editable text or list has a name.
 */
#include "app/main_window.h"
#include "common/form_fixture.h"
#include "language/interface_language.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString spoken(QWidget* w, QAccessible::Text t = QAccessible::Name)
{
    // Returns empty when Qt has no accessibility interface for the widget, so a missing interface
    // shows up as an empty name.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(t) : QString();
}

// What a screen reader says for the controls without a caption, by language; the counters
// show "3/120" and "0/0".
struct Spoken {
    const char* code;
    const char* textBox;
    const char* animations;
    // In the order first, previous, next, last, matched against the tool buttons in the order
    // findChildren returns them.
    std::array<const char*, 4> proverbButtons;
    const char* proverbCounter;
    std::array<const char*, 4> twisterButtons;
    const char* twisterCounter;
};
// Entries 0 to 3 are English, German, Spanish and Italian; the loop below picks them by these
// indexes.
const Spoken kSpoken[] = {
    {"&H409", "Text to read", "Animations",
     {"First proverb", "Previous proverb", "Next proverb", "Last proverb"}, "Proverb 3 of 120",
     {"First tongue twister", "Previous tongue twister", "Next tongue twister", "Last tongue twister"},
     "Tongue twister 0 of 0"},
    {"&H407", "Vorzulesender Text", "Animationen",
     {"Erstes Sprichwort", "Vorheriges Sprichwort", "Nächstes Sprichwort", "Letztes Sprichwort"},
     "Sprichwort 3 von 120",
     {"Erster Zungenbrecher", "Vorheriger Zungenbrecher", "Nächster Zungenbrecher", "Letzter Zungenbrecher"},
     "Zungenbrecher 0 von 0"},
    {"&H0C0A", "Texto para leer", "Animaciones",
     {"Primer proverbio", "Proverbio anterior", "Proverbio siguiente", "Último proverbio"}, "Proverbio 3 de 120",
     {"Primer trabalenguas", "Trabalenguas anterior", "Trabalenguas siguiente", "Último trabalenguas"},
     "Trabalenguas 0 de 0"},
    {"&H0410", "Testo da leggere", "Animazioni",
     {"Primo proverbio", "Proverbio precedente", "Proverbio successivo", "Ultimo proverbio"}, "Proverbio 3 di 120",
     {"Primo scioglilingua", "Scioglilingua precedente", "Scioglilingua successivo", "Ultimo scioglilingua"},
     "Scioglilingua 0 di 0"},
};

// Each browser must have exactly four tool buttons, each with its text as both name and
// description, and one label announcing the counter.
void expectBrowser(QWidget* browser, const std::array<const char*, 4>& buttons, const char* counter)
{
    const QList<QToolButton*> found = browser->findChildren<QToolButton*>();
    ASSERT_EQ(found.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spoken(found[i]), QString::fromUtf8(buttons[std::size_t(i)]));
        EXPECT_EQ(spoken(found[i], QAccessible::Description), QString::fromUtf8(buttons[std::size_t(i)]));
    }
    const QList<QLabel*> labels = browser->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(spoken(labels[0]), QString::fromUtf8(counter));
}

} // namespace

// Every control is announced by what a sighted user reads beside it, in the interface
// language, and follows a switch while the window is open; internal names never show.
TEST(AccessibleNames, EveryControlInEachLanguage)
{
    FormFixture f;
    MainWindow window;
    InterfaceLanguage language(window, f.state, f.settings);
    window.show();
    // Sets the proverb counter to 3/120; the tongue twister counter stays as built, read out as 0
    // of 0.
    window.setCaption(Control::ProverbBrowser, QStringLiteral("3/120"));
    // Object names that must never appear in anything read out.
    const QStringList internal = {"SpeakText",   "AnimationList",   "ProverbBrowser", "TongueTwisterBrowser",
                                  "VedIdura",    "VolumeSlider",    "TextFrame",      "RecordingStatus",
                                  "Data1",       "Data2",           "HScroll",        "Frame6",
                                  "Label1"};
    // Pairs of a control and the control whose caption names it: the sliders take their caption
    // labels, the others their own caption.
    const Control captioned[][2] = {{Control::SpeedSlider, Control::SpeedCaption}, {Control::PitchSlider, Control::PitchCaption},
                                    {Control::VolumeSlider, Control::VolumeCaption}, {Control::Read, Control::Read},
                                    {Control::StandardBox, Control::StandardBox}, {Control::RandomTongueTwister, Control::RandomTongueTwister}};

    // German first is the window as built, before any language is applied.
    bool built = true;
    // German, English, Spanish, Italian, then German and English again, so languages are checked
    // on first apply and after switching away and back.
    for (int i : {1, 0, 2, 3, 1, 0}) {
        const Spoken& k = kSpoken[i];
        SCOPED_TRACE(k.code);
        // The first pass skips applyLanguage to check the window as built; later passes set the
        // code and apply it.
        if (!built) {
            f.state.languageCode = k.code;
            language.applyLanguage();
        }
        built = false;
        // Lets queued events run so the switched texts reach the widgets before they are read.
        QApplication::processEvents();
        EXPECT_EQ(spoken(window.widget(Control::SpeakText)), QString::fromUtf8(k.textBox));
        EXPECT_EQ(spoken(window.widget(Control::AnimationList)), QString::fromUtf8(k.animations));
        expectBrowser(window.widget(Control::ProverbBrowser), k.proverbButtons, k.proverbCounter);
        expectBrowser(window.widget(Control::TongueTwisterBrowser), k.twisterButtons, k.twisterCounter);
        for (const auto& [control, caption] : captioned)
            EXPECT_EQ(spoken(window.widget(control)), window.caption(caption).remove('&'));

        for (QWidget* w : window.findChildren<QWidget*>()) {
            const QString name = spoken(w);
            const QString description = spoken(w, QAccessible::Description);
            for (const QString& word : internal) {
                EXPECT_FALSE(name.contains(word)) << name.toStdString();
                EXPECT_FALSE(description.contains(word)) << description.toStdString();
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            const QAccessible::Role role = iface ? iface->role() : QAccessible::NoRole;
            // Only these roles count as controls that need a name; labels and frames may stay
            // unnamed.
            const bool control = role == QAccessible::PushButton || role == QAccessible::CheckBox
                                 || role == QAccessible::Slider || role == QAccessible::EditableText
                                 || role == QAccessible::List;
            // Hidden widgets are not required to carry a name.
            if (control && w->isVisible())
                EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className();
        }
    }
}
