#pragma once

#include <QPlainTextEdit>
#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QTextCursor>
#include <QTimer>
#include <vector>

// The text box SpeakText. A long text goes in piece by piece between events, so the window
// never freezes, and a long line is held as several paragraphs (see text_box_text.h). text()
// and the positions here count the text as it was given, without those soft breaks.
class SpeakTextEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading)
public:
    explicit SpeakTextEdit(QWidget* parent = nullptr);

    // Replaces the text as one step Ctrl+Z takes back; the box's textChanged is not raised.
    // A short text is in at once. Filling the box just emptied this way adds to the same step.
    void setText(const QString& text);
    // Takes back the last replacement, or puts it in again, once the user's own edits made
    // since are undone; the box's textChanged is raised. False when there is none.
    bool undoReplacement();
    bool redoReplacement();
    QString text() const;
    bool isEmpty() const;
    // True while the rest of a long text is still going in (the box takes no typing then);
    // text() already has all of it.
    bool isLoading() const { return m_feed.isActive(); }

    void select(int start, int length);
    int selectionStart() const;
    int selectionLength() const;

    // The word being read aloud, marked over the selection and leaving it and the caret
    // alone. The box scrolls to it unless the user scrolled it out of view since it last did.
    void markSpokenWord(int start, int length);
    void clearSpokenWord();
    // Start and length of the marked word, -1 and 0 when none is.
    QPair<int, int> spokenWord() const { return m_spokenWord; }
    // Where the marked word is drawn in the viewport, a rectangle per line; none when unmarked.
    QList<QRectF> spokenWordRects() const;
    static QColor spokenWordColour() { return QColor(255, 230, 0); }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void load(const QString& text);
    void feedPiece();
    static void releaseMemory(bool wasLarge);
    QString documentText() const;
    int toDocumentPosition(int textPos) const;
    int toTextPosition(int documentPos) const;
    void unmarkNewParagraphs(int from, int to);
    // The context menu's Undo and Redo: the user's last edit, else the last replacement.
    bool undoStep();
    bool redoStep();
    // The document's own undo or redo, during which the soft breaks it gives back are marked again.
    bool documentStep(void (QPlainTextEdit::*step)());

    QTimer m_feed;
    QPair<int, int> m_spokenWord{-1, 0};
    QTextCursor m_spokenCursor;  // the marked word in the document; follows edits
    bool m_followingWord = false;  // the box itself is scrolling to the word
    bool m_userScrolled = false;
    QString m_pending;  // the whole text being fed in; m_next is where the feeding stands
    int m_next = 0;
    int m_pieceStart = 0;  // where the piece of a line that m_next is in starts
    QString m_fedText;     // what text() will give, built up as the pieces go in
    bool m_feeding = false;
    bool m_hasSoftBreaks = false;
    // The text as last set, until the user changes it: text() is made from it.
    QString m_given;
    bool m_givenIsText = false;
    // text(), kept until the text changes.
    mutable QString m_text;
    mutable bool m_textKnown = false;
    // Replacements as undo steps of their own. The document's undo history would lose the soft
    // breaks of a long text, so these steps sit below it and load the text again piece by piece.
    struct Replacement {
        QString before;
        QString after;
    };
    std::vector<Replacement> m_undoSteps;
    std::vector<Replacement> m_redoSteps;
    // Moves the last step of `from` to `to` and loads that step's `text`.
    bool moveStep(std::vector<Replacement>& from, std::vector<Replacement>& to, QString Replacement::*text);
    bool m_untouched = false;    // no edit since the box was last loaded
    bool m_undoingEdit = false;  // the document's own undo or redo is under way
};
