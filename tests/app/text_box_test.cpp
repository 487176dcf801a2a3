/*
 * Tests the textbox helpers and SpeakTextEdit, an editor whose document holds no paragraph longer
 * than kMaxPiece and splits longer lines with soft breaks that are not characters of its text.
 * textbox::boxText gives for a string what a QPlainTextEdit returns, and pieceEnd chooses where
 * one piece ends. The editor tests check that text, positions, selection, copying, keys, undo and
 * redo, and insertions by an input method or accessibility all see the text without soft breaks.
 * They also check that a long text loads in steps while typing does not reach it, and that the
 * spoken word is marked and scrolled into view.
 */
#include "app/speak_text_edit.h"
#include "app/text_box_text.h"
#include "common/event_wait.h"
#include "common/test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <functional>

using textbox::kMaxPiece;

TEST(TextBoxText, BoxTextIsWhatTheDocumentGivesBack)
{
    // CR LF, a lone CR, U+2028 and U+2029 must each become one newline, the no-break space a plain
    // space and U+FDD0 a newline, giving "a\nb\nc\nd\ne f\ng".
    const QString in = QStringLiteral("a\r\nb\rc") + QChar(0x2028) + u'd' + QChar(0x2029) + u'e' + QChar(0xA0) + u'f'
                       + QChar(0xFDD0) + u'g';
    EXPECT_EQ(textbox::boxText(in), QStringLiteral("a\nb\nc\nd\ne f\ng"));
    QPlainTextEdit edit;
    edit.setPlainText(in);
    // Comparing with a real QPlainTextEdit ties boxText to the document's own conversion of the
    // same input.
    EXPECT_EQ(textbox::boxText(in), edit.toPlainText());

    // A string that needs no change must come back sharing its data with the input, so boxText
    // returns it without copying.
    const QString plain(10000, u'x');
    EXPECT_TRUE(textbox::boxText(plain).isSharedWith(plain));
}

// Each case gives pieceEnd a limit of 10 and expects it to cut at a CR or LF, at the end of the
// text, just after a late blank, at the limit, or one before it.
TEST(TextBoxText, PieceEnds)
{
    // In blankLate the blank at 6 lies in the second half of 10, so the piece ends at 7 just after
    // it; in blankEarly the blank at 1 is too early and the cut falls at 10.
    const QString blankLate = QString(6, u'a') + u' ' + QString(5, u'b');
    const QString blankEarly = QStringLiteral("a ") + QString(10, u'b');
    // The smiley takes units 9 and 10, so a cut at 10 would split it and the piece ends at 9
    // instead.
    const QString pair = QString(9, u'a') + QStringLiteral(u"\U0001F600") + u'b';
    struct Case {
        const char* name;
        QString text;
        int start;
        int expected;
    } cases[] = {
        {"line ends in the piece", QStringLiteral("abc\ndefghijklmnop"), 0, 3},
        {"a CR ends a line too", QStringLiteral("abc\rdefghijklmnop"), 0, 3},
        {"short rest of the text", QStringLiteral("abcdefghij"), 2, 10},
        {"after the last blank in the second half", blankLate, 0, 7},
        {"a blank in the first half is too early", blankEarly, 0, 10},
        {"never inside a surrogate pair", pair, 0, 9},
        {"from a soft break on", QString(25, u'a'), 10, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textbox::pieceEnd(c.text, c.start, 10), c.expected) << c.name;
}

namespace {

// Waits until the editor has taken in every piece of a long text; the assertion fails if waitFor
// gives up first.
void waitLoaded(const SpeakTextEdit& edit)
{
    ASSERT_TRUE(waitFor([&] { return !edit.isLoading(); }));
}

// Numbered words separated by blanks give a long line with places to cut and words that can each
// be found by name, such as Wort2999.
QString longWords(int words)
{
    QString s;
    for (int i = 0; i < words; ++i)
        s += QStringLiteral("Wort%1 ").arg(i);
    return s;
}

// sendEvent delivers the key at once, so the editor has handled it when press returns.
void press(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

void chord(QWidget* w, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Whatever goes in comes back the same, also while it is still going in, and no paragraph of
// the document is longer than a piece.
TEST(SpeakTextEdit, GivesBackTheTextAndHoldsNoLongParagraph)
{
    const QString smile = QStringLiteral(u"\U0001F600");
    // kMaxPiece - 1 letters before the smileys put the first limit in the middle of a surrogate
    // pair.
    struct Case {
        const char* name;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"short, with CR LF and a no-break space", QStringLiteral("Zeile 1\r\nZeile") + QChar(0xA0) + u'2'},
        {"one long word", QString(5 * kMaxPiece + 7, u'a')},
        {"one long line of words", longWords(4000)},
        {"surrogate pairs across the cuts", QString(kMaxPiece - 1, u'a') + smile.repeated(kMaxPiece)},
        {"many short lines, CR LF", QStringLiteral("Fischers Fritz fischt frische Fische.\r\n").repeated(5000)},
        {"long and short lines mixed", QStringLiteral("kurz\r\n") + QString(3 * kMaxPiece, u'b') + u'\r'
                                           + u'\n' + longWords(2000) + QStringLiteral("\nEnde")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpeakTextEdit edit;
        edit.setText(c.text);
        // text() must equal boxText of the input right after setText, while pieces may still be
        // loading, and again after loading has ended.
        const QString expected = textbox::boxText(c.text);
        EXPECT_EQ(edit.text(), expected);
        EXPECT_EQ(edit.isEmpty(), c.text.isEmpty());
        waitLoaded(edit);
        EXPECT_EQ(edit.text(), expected);
        // length() counts the block's separator, hence the minus one when comparing with
        // kMaxPiece.
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
            ASSERT_LE(b.length() - 1, kMaxPiece);
        // Seen by the document, after an edit that forgets the text as given.
        QTextCursor end(edit.document());
        end.movePosition(QTextCursor::End);
        // The expected text plus '!' shows that soft breaks are also left out when text() is
        // computed from the edited document.
        end.insertText(QStringLiteral("!"));
        EXPECT_EQ(edit.text(), expected + u'!');
    }
}

TEST(SpeakTextEdit, SoftBreaksAreNoCharactersForEditingSelectingAndCopying)
{
    const QString text = QString(kMaxPiece, u'a') + QString(kMaxPiece, u'b') + QStringLiteral("\nc");
    SpeakTextEdit edit;
    edit.setText(text);
    waitLoaded(edit);
    // Three blocks: the a's, the b's after the soft break, and c after the real line break.
    ASSERT_EQ(edit.document()->blockCount(), 3);

    // Positions count the text: a selection over the soft break copies without it.
    edit.select(kMaxPiece - 2, 4);
    // The four positions from kMaxPiece - 2 are two a's and two b's, and the start and length come
    // back as set, not widened by the break.
    EXPECT_EQ(edit.selectionStart(), kMaxPiece - 2);
    EXPECT_EQ(edit.selectionLength(), 4);
    edit.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("aabb"));
    // The whole text selects as text.size() positions, so the soft break adds nothing to the
    // length.
    edit.select(0, int(text.size()));
    EXPECT_EQ(edit.selectionLength(), int(text.size()));

    // Backspace just after the soft break takes the last "a"; Delete just before it the first "b".
    edit.select(kMaxPiece, 0);
    press(&edit, Qt::Key_Backspace);
    // With one a gone, position kMaxPiece - 1 is now the place just before the b's, where the next
    // Delete is aimed.
    EXPECT_EQ(edit.text(), QString(kMaxPiece - 1, u'a') + QString(kMaxPiece, u'b') + QStringLiteral("\nc"));
    edit.select(kMaxPiece - 1, 0);
    press(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QString(kMaxPiece - 1, u'a') + QString(kMaxPiece - 1, u'b') + QStringLiteral("\nc"));

    // Enter and typing at the soft break land where the cursor is in the text.
    edit.select(kMaxPiece - 1, 0);
    // At kMaxPiece - 1, between the a's and the b's, the x goes in there and Return then adds a
    // real newline after it.
    press(&edit, Qt::Key_X, QStringLiteral("x"));
    press(&edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(edit.text(),
              QString(kMaxPiece - 1, u'a') + QStringLiteral("x\n") + QString(kMaxPiece - 1, u'b') + QStringLiteral("\nc"));
}

// A new text replaces one that is still going in, typing waits for the end, and setting text
// raises no change signal.
TEST(SpeakTextEdit, NewTextReplacesOneStillLoadingWithoutChangeSignal)
{
    SpeakTextEdit edit;
    int changes = 0;
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] { ++changes; });
    // 2 << 20 is 2097152 characters, long enough that setText returns while the text is still
    // loading.
    edit.setText(QString(2 << 20, u'a'));
    ASSERT_TRUE(edit.isLoading());
    // The x typed while loading never appears, not even after the later setText.
    press(&edit, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QString(2 << 20, u'a'));
    // A short text set during loading ends the loading at once and leaves the box writable with
    // the new text.
    edit.setText(QStringLiteral("kurz"));
    EXPECT_FALSE(edit.isLoading());
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(edit.text(), QStringLiteral("kurz"));
    // After pending events have run the document still holds kurz, so no queued piece of the long
    // text arrives late.
    QApplication::processEvents();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("kurz"));
    // Neither setText, including one that loads fully, may emit textChanged.
    EXPECT_EQ(changes, 0);
    edit.setText(QString(2 << 20, u'a'));
    waitLoaded(edit);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(edit.isReadOnly());
}

// The context menu's Undo and Redo take back and put in again what the program replaced.
TEST(SpeakTextEdit, ContextMenuUndoesAndRedoesAReplacement)
{
    SpeakTextEdit edit;
    edit.show();
    edit.setText(QStringLiteral("eigener Text"));
    // The user's text is replaced by a 100000-character one; Undo must bring the first back and
    // Redo the second.
    edit.setText(QString(100000, u'a'));
    waitLoaded(edit);
    // Opens the keyboard context menu, takes the visible QMenu among the top-level widgets,
    // triggers the enabled action found by its object name, closes the menu and waits for any
    // loading.
    const auto choose = [&](const char* name) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&edit, &event);
        QMenu* menu = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                menu = m;
        }
        ASSERT_TRUE(menu);
        QAction* action = menu->findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        menu->close();
        waitLoaded(edit);
    };
    choose("edit-undo");
    EXPECT_EQ(edit.text(), QStringLiteral("eigener Text"));
    choose("edit-redo");
    // EXPECT_TRUE with == keeps a failure from printing two 100000-character strings; the later
    // tests compare long texts the same way.
    EXPECT_TRUE(edit.text() == QString(100000, u'a'));
}

// The word being read is marked apart from the selection, past soft breaks, and kept in view
// until the user scrolls away from it.
TEST(SpeakTextEdit, SpokenWordIsMarkedAndFollowedUnlessTheUserScrollsAway)
{
    const QString text = longWords(3000) + QStringLiteral("\nZiel Ende");
    SpeakTextEdit edit;
    edit.resize(300, 150);
    edit.show();
    edit.setText(text);
    waitLoaded(edit);
    // A small selection is set before any marking, so the later read-back shows marking left it
    // unchanged.
    edit.select(2, 3);
    auto marked = [&] {
        const QPair<int, int> w = edit.spokenWord();
        // A negative start means nothing is marked, which gives an empty string.
        return w.first < 0 ? QString() : edit.text().mid(w.first, w.second);
    };
    auto markInView = [&] {
        const QList<QRectF> rects = edit.spokenWordRects();
        // In view means the first rect of the mark lies wholly inside the viewport.
        return !rects.isEmpty() && QRectF(edit.viewport()->rect()).contains(rects.first());
    };
    auto markPainted = [&] {  // most of the word's box in the word's colour, the rest glyphs
        const QImage shot = edit.viewport()->grab().toImage();
        const QRect r = edit.spokenWordRects().value(0).toRect();
        int coloured = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                coloured += shot.pixelColor(x, y) == SpeakTextEdit::spokenWordColour() ? 1 : 0;
        // More than half of the pixels in the first rect must have spokenWordColour; an empty rect
        // fails.
        return !r.isEmpty() && coloured * 2 > r.width() * r.height();
    };
    const int target = int(text.indexOf(QStringLiteral("Wort2999")));
    // Wort2999 lies near the end of a 300 by 150 box's long text, so marking it must scroll it
    // into view.
    edit.markSpokenWord(target, 8);
    EXPECT_EQ(marked(), QStringLiteral("Wort2999"));
    EXPECT_TRUE(markInView()) << "scrolled to the word";
    // Selecting everything puts the selection under the mark, which must still be painted in its
    // own colour.
    edit.select(0, int(text.size()));  // as Read! leaves it
    EXPECT_TRUE(markPainted()) << "drawn over the selection";
    edit.select(2, 3);
    EXPECT_EQ(edit.selectionStart(), 2);
    EXPECT_EQ(edit.selectionLength(), 3);

    const int middle = edit.verticalScrollBar()->maximum() / 2;
    // Moving the bar by hand counts as scrolling away; marking Ziel on the last line must then
    // leave the bar alone and the mark out of view.
    edit.verticalScrollBar()->setValue(middle);  // the user drags the scroll bar
    const int last = int(text.indexOf(QStringLiteral("Ziel")));
    edit.markSpokenWord(last, 4);
    EXPECT_EQ(marked(), QStringLiteral("Ziel"));
    EXPECT_EQ(edit.verticalScrollBar()->value(), middle) << "left where the user scrolled";
    EXPECT_FALSE(markInView());

    // Clearing sets spokenWord().first to -1 and empties the rects, and the next mark is followed
    // into view again.
    edit.clearSpokenWord();
    EXPECT_TRUE(edit.spokenWordRects().isEmpty());
    EXPECT_EQ(edit.spokenWord().first, -1);
    edit.markSpokenWord(last, 4);
    EXPECT_TRUE(markInView()) << "a new reading follows again";
}

// Edits that take out a soft break, and Enter next to one, come back exactly on undo and redo:
// the soft break must not return as a line break the text never had.
TEST(SpeakTextEdit, UndoAndRedoOfEditsAcrossASoftBreakGiveTheTextBack)
{
    // 2000 c's after the b's make the c's their own piece, giving the four blocks asserted below.
    const QString text = QString(kMaxPiece, u'a') + QString(kMaxPiece, u'b') + QString(2000, u'c') + QStringLiteral("\nd");
    struct Case {
        const char* name;
        int start;
        int length;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString typed;
        QString expected;  // after the edit
    } cases[] = {
        {"selection over the break deleted", kMaxPiece - 2, 4, Qt::Key_Delete, Qt::NoModifier, {},
         QString(kMaxPiece - 2, u'a') + QString(kMaxPiece - 2, u'b') + QString(2000, u'c') + QStringLiteral("\nd")},
        {"selection over the break typed over", kMaxPiece - 2, 4, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"),
         QString(kMaxPiece - 2, u'a') + u'x' + QString(kMaxPiece - 2, u'b') + QString(2000, u'c') + QStringLiteral("\nd")},
        {"selection over two breaks", 10, 2 * kMaxPiece, Qt::Key_Backspace, Qt::NoModifier, {},
         QString(10, u'a') + QString(1990, u'c') + QStringLiteral("\nd")},
        {"word before the break taken by Ctrl+Backspace", kMaxPiece, 0, Qt::Key_Backspace, Qt::ControlModifier, {},
         QString(kMaxPiece, u'b') + QString(2000, u'c') + QStringLiteral("\nd")},
        {"Backspace after the break", kMaxPiece, 0, Qt::Key_Backspace, Qt::NoModifier, {},
         QString(kMaxPiece - 1, u'a') + QString(kMaxPiece, u'b') + QString(2000, u'c') + QStringLiteral("\nd")},
        {"Delete before the break", kMaxPiece, 0, Qt::Key_Delete, Qt::NoModifier, {},
         QString(kMaxPiece, u'a') + QString(kMaxPiece - 1, u'b') + QString(2000, u'c') + QStringLiteral("\nd")},
        {"Enter in a piece after a break", kMaxPiece + 5, 0, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
         QString(kMaxPiece, u'a') + QString(5, u'b') + u'\n' + QString(kMaxPiece - 5, u'b') + QString(2000, u'c')
             + QStringLiteral("\nd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpeakTextEdit edit;
        edit.setText(text);
        waitLoaded(edit);
        ASSERT_EQ(edit.document()->blockCount(), 4);
        edit.select(c.start, c.length);
        chord(&edit, c.key, c.modifiers, c.typed);
        const QString edited = edit.text();
        // The Ctrl+Backspace result is not compared, only its undo and redo; every other case must
        // match expected exactly.
        if (c.key != Qt::Key_Backspace || c.modifiers == Qt::NoModifier)
            EXPECT_EQ(edited, c.expected);
        // Two rounds of undo and redo must restore exactly the original and then the edited text,
        // so a soft break brought back as a newline would show up as an extra character.
        for (int round = 0; round < 2; ++round) {
            chord(&edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(edit.text() == text) << "undo, round " << round;
            chord(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_TRUE(edit.text() == edited) << "redo, round " << round;
        }
        // A real line break made after an undo stays one.
        chord(&edit, Qt::Key_Z, Qt::ControlModifier);
        // Seven characters into the b's, Return must give the text with one newline inserted at
        // that point.
        edit.select(kMaxPiece + 7, 0);
        chord(&edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_TRUE(edit.text() == text.left(kMaxPiece + 7) + u'\n' + text.mid(kMaxPiece + 7));
    }

    // The same for line breaks pasted after a soft break: taken out and undone, they stay line breaks.
    SpeakTextEdit edit;
    edit.setText(text);
    waitLoaded(edit);
    edit.select(kMaxPiece + 5, 0);
    QApplication::clipboard()->setText(QStringLiteral("1\n2\n3"));
    edit.paste();
    const QString pasted = text.left(kMaxPiece + 5) + QStringLiteral("1\n2\n3") + text.mid(kMaxPiece + 5);
    ASSERT_TRUE(edit.text() == pasted);
    // The five positions from kMaxPiece + 5 are exactly the pasted "1\n2\n3".
    edit.select(kMaxPiece + 5, 5);
    chord(&edit, Qt::Key_Delete, Qt::NoModifier);
    chord(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit.text() == pasted);

    // Nor do line breaks in a later piece of a long text that goes in piece by piece.
    const QString later = QString(70000, u'a') + QStringLiteral("\nb\nc");
    edit.setText(later);
    waitLoaded(edit);
    edit.select(69999, 4);
    chord(&edit, Qt::Key_Delete, Qt::NoModifier);
    chord(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit.text() == later);
}

// Line breaks that an input method or a screen reader puts in after a soft break stay line breaks
// when they are taken out and undone.
TEST(SpeakTextEdit, LineBreaksInsertedFromOutsideStayLineBreaks)
{
    const QString text = QString(kMaxPiece, u'a') + QString(kMaxPiece, u'b') + QStringLiteral("\nd");
    const QString inserted = text.left(kMaxPiece + 5) + QStringLiteral("1\n2") + text.mid(kMaxPiece + 5);
    // One insertion arrives as an input method commit, the other through the accessibility
    // editable-text interface.
    const std::function<void(SpeakTextEdit&)> inserts[] = {
        [](SpeakTextEdit& edit) {
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("1\n2"));
            QApplication::sendEvent(&edit, &commit);
        },
        [](SpeakTextEdit& edit) {
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&edit);
            ASSERT_TRUE(box && box->editableTextInterface());
            // cursorPosition is where select(kMaxPiece + 5, 0) left the caret, five characters
            // into the b's.
            box->editableTextInterface()->insertText(box->textInterface()->cursorPosition(), QStringLiteral("1\n2"));
        },
    };
    for (const auto& insert : inserts) {
        SpeakTextEdit edit;
        edit.setText(text);
        waitLoaded(edit);
        edit.select(kMaxPiece + 5, 0);
        insert(edit);
        ASSERT_TRUE(edit.text() == inserted);
        // The three positions from kMaxPiece + 5 are exactly the inserted "1\n2".
        edit.select(kMaxPiece + 5, 3);
        chord(&edit, Qt::Key_Delete, Qt::NoModifier);
        chord(&edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(edit.text() == inserted);
    }
}
