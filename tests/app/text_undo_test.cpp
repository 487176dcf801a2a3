/*
 * Drives the real main window and its form through user edits and program replacements: Paste, the
 * proverb and tongue-twister browsers, and Read. It then checks that Undo and Redo keys sent to
 * the text box bring each text back in order. The fixture builds the window, derives a form
 * context from it, builds the form over that context, hands the form to the window as its event
 * receiver and loads it. The state, database and clipboard fakes come from FormFixture. Edits go
 * through the box's own cursor so the box records them, and each key press waits until the box
 * stops loading before the window's text is read.
 */
#include "app/main_form.h"
#include "app/main_window.h"
#include "app/speak_text_edit.h"
#include "common/event_wait.h"
#include "common/form_fixture.h"
#include "reading/reading_commands.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The real window driven by the program's logic, with fakes outside.
struct WindowWithForm : FormFixture {
    // Members are initialized in declaration order, so the window must come first: windowContext
    // and form are built from it, and the box lookup needs its children to exist.
    MainWindow window;
    FormContext windowContext = contextFor(window);
    MainForm form{windowContext};
    // Qt's findChild returns the first matching child or null; every test below assumes the window
    // has one such box.
    SpeakTextEdit* box = window.findChild<SpeakTextEdit*>();

    WindowWithForm()
    {
        // Set before form.load() in the constructor body, so anything load() reads from this state
        // already sees it.
        state.programDir = "/opt/lexorama";
        // The expected texts in both tests are these exact strings, so changing a row here means
        // changing those expectations too.
        database.rows[{ProverbDatabase::Table::Proverbs, 3}] = {"Ein Sprichwort."};
        database.rows[{ProverbDatabase::Table::TongueTwisters, 3}] = {"Fischers Fritz fischt frische Fische."};
        // The window gets its event receiver before load() runs.
        window.setEvents(&form);
        form.load();
    }

    // An edit by the user, undoable by the box itself.
    void type(const QString& text, bool replaceAll = false)
    {
        // Working on a copy of the box's cursor and inserting through it makes the edit an
        // ordinary document edit, which the box's own undo history records.
        QTextCursor cursor = box->textCursor();
        // With replaceAll the whole document is selected, so insertText replaces it; otherwise the
        // text is appended at the end.
        if (replaceAll)
            cursor.select(QTextCursor::Document);
        else
            cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        // Puts the moved cursor back into the box so later typing and key handling continue after
        // the inserted text.
        box->setTextCursor(cursor);
    }

    QString keys(QKeySequence::StandardKey key)
    {
        // The first key combination of the platform's standard binding is used, so Undo and Redo
        // follow whatever the platform maps them to.
        const QKeyCombination combination = QKeySequence(key)[0];
        // sendEvent delivers the press synchronously to the box, so the box handles it as a real
        // key press rather than calling an undo method directly.
        QKeyEvent e(QEvent::KeyPress, int(combination.key()), combination.keyboardModifiers());
        QApplication::sendEvent(box, &e);
        // Undo of a long text may be refilled in pieces, so this polls until loading ends; a
        // timeout only records a failure and the current text is still returned.
        EXPECT_TRUE(waitFor([&] { return !box->isLoading(); }));
        return window.text();
    }
};

// Builds "Wort0 Wort1 …" until at least chars long, then cuts it to exactly chars. For example,
// words(10) stops after "Wort0 Wort1 " (12 chars) and returns "Wort0 Wort".
QString words(int chars)
{
    QString s;
    for (int i = 0; s.size() < chars; ++i)
        s += QStringLiteral("Wort%1 ").arg(i);
    return s.left(chars);
}

} // namespace

// Every text the program puts in the box comes back out with Ctrl+Z, and in again with redo;
// long texts (going in piece by piece, held with soft breaks) too.
TEST(TextUndo, ReplacementsGiveBackTheUsersText)
{
    WindowWithForm w;
    const QString longText = words(40000);
    const QString veryLong = words(300000);
    const int cut = ReadingCommands::kMaxTextLength;
    // own is what the user types over everything first, clipboard is what the fake clipboard holds
    // before the click, and replacedBy is the text the box must show after it.
    struct Case {
        const char* name;
        QString own;
        QString clipboard;
        Control clicked;
        QString replacedBy;
    } cases[] = {
        {"Insert", QStringLiteral("Meine eigenen Worte"), QStringLiteral("aus der Zwischenablage"), Control::Paste,
         QStringLiteral("aus der Zwischenablage")},
        {"Insert of a long text", QStringLiteral("kurz"), veryLong, Control::Paste, veryLong},
        {"proverb over a long text", longText, {}, Control::ProverbBrowser, QStringLiteral("Ein Sprichwort.")},
        {"tongue twister", QStringLiteral("Zeile 1\nZeile 2"), {}, Control::TongueTwisterBrowser,
         QStringLiteral("Fischers Fritz fischt frische Fische.")},
        {"cut at Read!", longText, {}, Control::Read, longText.left(cut)},
    };
    // All cases share one window, so its undo history carries earlier cases; each case starts by
    // typing its own text over the whole box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.type(c.own, true);
        w.clipboard.change(c.clipboard);
        // The browser controls go through onBrowserPressed, all others through onClicked.
        if (c.clicked == Control::ProverbBrowser || c.clicked == Control::TongueTwisterBrowser)
            w.form.onBrowserPressed(c.clicked);
        else
            w.form.onClicked(c.clicked);
        // An ASSERT here ends the whole test if loading never finishes, rather than checking text
        // that is still arriving.
        ASSERT_TRUE(waitFor([&] { return !w.box->isLoading(); }));
        EXPECT_EQ(w.window.text(), c.replacedBy);
        EXPECT_EQ(w.keys(QKeySequence::Undo), c.own);
        EXPECT_EQ(w.keys(QKeySequence::Redo), c.replacedBy);
        // Ending on the user's text leaves the box in a known state for the next case's replacing
        // edit.
        EXPECT_EQ(w.keys(QKeySequence::Undo), c.own);
    }
}

// The user's edits made after a replacement go first, then the replacements one by one; the
// program sees each undo as a change of the text.
TEST(TextUndo, UsersEditsFirstThenOneReplacementAtATime)
{
    WindowWithForm w;
    // With the box empty at the start, Read is disabled; filling it from the proverb browser
    // enables it.
    EXPECT_FALSE(w.window.isEnabled(Control::Read));
    w.form.onBrowserPressed(Control::ProverbBrowser);
    EXPECT_TRUE(w.window.isEnabled(Control::Read));
    w.type(QStringLiteral(" Ja!"));
    w.form.onBrowserPressed(Control::TongueTwisterBrowser);
    w.type(QStringLiteral(" Nein."));

    // The first Undo removes only the typed " Nein.", leaving the tongue twister that replaced
    // "Ein Sprichwort. Ja!".
    EXPECT_EQ(w.keys(QKeySequence::Undo), QStringLiteral("Fischers Fritz fischt frische Fische."));
    EXPECT_EQ(w.keys(QKeySequence::Undo), QStringLiteral("Ein Sprichwort. Ja!"));
    // The next Undo goes from "Ein Sprichwort. Ja!" straight to the empty text, and Read is
    // disabled again, so the form reacts to undo as to any text change.
    EXPECT_EQ(w.keys(QKeySequence::Undo), QString());
    EXPECT_FALSE(w.window.isEnabled(Control::Read));
    EXPECT_EQ(w.keys(QKeySequence::Undo), QString()) << "nothing more to take back";
    EXPECT_EQ(w.keys(QKeySequence::Redo), QStringLiteral("Ein Sprichwort."));
    // Typing after a Redo adds a new edit, so the following Redo changes nothing and the text
    // keeps the appended "?".
    w.type(QStringLiteral("?"));
    EXPECT_EQ(w.keys(QKeySequence::Redo), QStringLiteral("Ein Sprichwort.?")) << "an edit ends the redo";
}
