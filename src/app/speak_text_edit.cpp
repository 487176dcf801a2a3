#include "app/speak_text_edit.h"

#include "app/text_box_text.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A paragraph that continues the line of the one before it.
constexpr int kSoftBreak = 1;
// The same mark in the paragraph's format: undo puts a removed paragraph back with its format but
// not its user state, and a soft break must not come back as a line break.
constexpr int kSoftBreakProperty = QTextFormat::UserProperty + 0x5b;

bool markedSoft(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(kSoftBreakProperty);
}
// Characters fed in per turn of the event loop: some 10 ms of work.
constexpr int kPieceChars = 64 * 1024;
// Replacements Ctrl+Z can take back, and the characters they may hold; the last one is always kept.
constexpr std::ptrdiff_t kMaxUndoSteps = 20;
constexpr qsizetype kMaxUndoChars = 16 << 20;
// A document this long leaves enough freed memory behind to hand back to the system.
constexpr int kLargeDocument = 1 << 20;

bool hasLongLine(QStringView text)
{
    for (int start = 0; start < text.size();) {
        const int end = textbox::pieceEnd(text, start);
        if (end < text.size() && !textbox::isLineBreak(text[end]))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

SpeakTextEdit::SpeakTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    m_feed.setInterval(0);
    connect(&m_feed, &QTimer::timeout, this, &SpeakTextEdit::feedPiece);
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (m_feeding)
            return;
        // Paragraphs that undo or redo put back: those with the mark are soft breaks again.
        if (m_hasSoftBreaks && m_undoingEdit) {
            QTextBlock b = document()->findBlock(position);
            if (b == document()->begin())
                b = b.next();
            for (; b.isValid() && b.position() <= position + added; b = b.next()) {
                if (b.userState() != kSoftBreak && markedSoft(b))
                    b.setUserState(kSoftBreak);
            }
        } else if (m_hasSoftBreaks) {
            // Any other edit (Enter, an input method, a screen reader) gives the paragraphs it
            // starts the format of the one it splits, soft break mark and all. (Pasted lines come
            // with formats of their own.) The mark goes again, in the same undo step.
            unmarkNewParagraphs(position, position + added);
        }
        m_untouched = false;
        m_redoSteps.clear();
        m_fedText = QString();
        m_given = QString();
        m_givenIsText = false;
        m_text = QString();
        m_textKnown = false;
    });
    // The box's own scrolling to the caret sets the bar without this signal: what comes here is
    // the user's wheel or drag, or the following of the spoken word.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_followingWord)
            m_userScrolled = true;
    });
}

void SpeakTextEdit::setText(const QString& text)
{
    // Insert empties the box, then fills it: one step that brings the user's text back.
    if (m_untouched && !m_undoSteps.empty() && m_undoSteps.back().after.isEmpty()) {
        m_undoSteps.back().after = text;
    } else {
        m_undoSteps.push_back({this->text(), text});
        // Each step may hold whole long texts: the oldest go once they hold too much.
        qsizetype held = 0;
        auto kept = m_undoSteps.end();
        while (kept != m_undoSteps.begin()) {
            const auto& step = *(kept - 1);
            held += step.before.size() + step.after.size();
            if (kept != m_undoSteps.end() && (held > kMaxUndoChars || m_undoSteps.end() - kept >= kMaxUndoSteps))
                break;
            --kept;
        }
        m_undoSteps.erase(m_undoSteps.begin(), kept);
    }
    m_redoSteps.clear();
    load(text);
}

bool SpeakTextEdit::undoReplacement()
{
    return !document()->isUndoAvailable() && moveStep(m_undoSteps, m_redoSteps, &Replacement::before);
}

bool SpeakTextEdit::redoReplacement()
{
    return !document()->isRedoAvailable() && moveStep(m_redoSteps, m_undoSteps, &Replacement::after);
}

bool SpeakTextEdit::moveStep(std::vector<Replacement>& from, std::vector<Replacement>& to,
                             QString Replacement::*text)
{
    if (from.empty())
        return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    load(to.back().*text);
    emit textChanged();
    return true;
}

void SpeakTextEdit::load(const QString& text)
{
    const QSignalBlocker block(this);
    m_untouched = true;
    m_feed.stop();
    setReadOnly(false);
    document()->setUndoRedoEnabled(true);
    m_pending = QString();
    m_fedText = QString();
    m_hasSoftBreaks = false;
    m_text = QString();
    m_textKnown = false;
    m_given = QString();
    m_givenIsText = false;
    const bool wasLarge = document()->characterCount() > kLargeDocument;
    m_feeding = true;
    if (text.size() <= kPieceChars && !hasLongLine(text)) {
        setPlainText(text);
        m_feeding = false;
        releaseMemory(wasLarge);
        return;
    }
    // The document's own undo steps would hold a second copy of the text.
    document()->setUndoRedoEnabled(false);
    setPlainText(QString());
    m_feeding = false;
    releaseMemory(wasLarge);
    m_given = text;
    m_givenIsText = true;
    m_pending = text;
    m_next = 0;
    m_pieceStart = 0;
    m_fedText = QString();
    m_fedText.reserve(text.size());
    feedPiece();
    // Typing while the rest goes in would land in the middle of the text.
    if (m_next < m_pending.size()) {
        setReadOnly(true);
        m_feed.start();
    }
}

void SpeakTextEdit::releaseMemory(bool wasLarge)
{
    // The document frees its many small pieces into the heap, which keeps them until exit.
    // Handed back in a turn of its own: it takes a while too.
#ifdef __GLIBC__
    if (wasLarge)
        QTimer::singleShot(0, [] { malloc_trim(0); });
#else
    Q_UNUSED(wasLarge);
#endif
}

void SpeakTextEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->matches(QKeySequence::Undo) && undoReplacement())
        || (event->matches(QKeySequence::Redo) && redoReplacement()))
        return;
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        m_undoingEdit = true;
        QPlainTextEdit::keyPressEvent(event);
        m_undoingEdit = false;
        return;
    }
    // A soft break is no character: Backspace and Delete next to one take the character beyond it.
    QTextCursor cursor = textCursor();
    if (m_hasSoftBreaks && !cursor.hasSelection() && event->modifiers() == Qt::NoModifier) {
        const QTextBlock block = cursor.block();
        if (event->key() == Qt::Key_Backspace && cursor.atBlockStart() && block.userState() == kSoftBreak) {
            cursor.setPosition(cursor.position() - 1);
            cursor.deletePreviousChar();
            return;
        }
        if (event->key() == Qt::Key_Delete && cursor.atBlockEnd() && block.next().userState() == kSoftBreak) {
            cursor.setPosition(cursor.position() + 1);
            cursor.deleteChar();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void SpeakTextEdit::unmarkNewParagraphs(int from, int to)
{
    QTextBlock b = document()->findBlock(std::max(0, from));
    for (b = b.next(); b.isValid() && b.position() <= to; b = b.next()) {
        if (b.userState() == kSoftBreak || !markedSoft(b))
            continue;
        QTextBlockFormat format = b.blockFormat();
        format.clearProperty(kSoftBreakProperty);
        QTextCursor cursor(b);
        cursor.joinPreviousEditBlock();
        cursor.setBlockFormat(format);
        cursor.endEditBlock();
    }
}

void SpeakTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto takeOver = [&](const char* name, bool available, bool (SpeakTextEdit::*step)()) {
        QAction* a = menu->findChild<QAction*>(QLatin1String(name));
        if (!a || (!available && !a->isEnabled()))
            return;
        a->disconnect();
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, step] { (this->*step)(); });
    };
    takeOver("edit-undo", !m_undoSteps.empty(), &SpeakTextEdit::undoStep);
    takeOver("edit-redo", !m_redoSteps.empty(), &SpeakTextEdit::redoStep);
    menu->popup(event->globalPos());
}

bool SpeakTextEdit::undoStep()
{
    return undoReplacement() || documentStep(&QPlainTextEdit::undo);
}

bool SpeakTextEdit::redoStep()
{
    return redoReplacement() || documentStep(&QPlainTextEdit::redo);
}

bool SpeakTextEdit::documentStep(void (QPlainTextEdit::*step)())
{
    m_undoingEdit = true;
    (this->*step)();
    m_undoingEdit = false;
    return true;
}

void SpeakTextEdit::feedPiece()
{
    const QSignalBlocker block(this);
    const QStringView pending(m_pending);
    const int n = int(pending.size());
    int end = std::min(n, m_next + kPieceChars);
    if (end < n && (pending[end].isLowSurrogate() || (pending[end] == u'\n' && pending[end - 1] == u'\r')))
        --end;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QString piece;
    piece.reserve(end - m_next + 64);
    std::vector<int> softAt;
    int from = m_next;
    for (;;) {
        const int at = textbox::pieceEnd(pending, m_pieceStart);
        if (at >= end)
            break;
        if (textbox::isLineBreak(pending[at])) {
            m_pieceStart = at + 1;
            continue;
        }
        m_pieceStart = at;
        textbox::appendBoxText(piece, pending.mid(from, at - from));
        if (m_givenIsText)
            textbox::appendBoxText(m_fedText, pending.mid(from, at - from));
        softAt.push_back(int(piece.size()));
        from = at;
    }
    textbox::appendBoxText(piece, pending.mid(from, end - from));
    if (m_givenIsText)
        textbox::appendBoxText(m_fedText, pending.mid(from, end - from));
    m_feeding = true;
    QTextBlockFormat soft;
    soft.setProperty(kSoftBreakProperty, true);
    // A line break's paragraph would take the format of a soft break's paragraph it is split
    // from, mark and all: the first line break after a soft break goes in with a plain format.
    const auto insertLines = [&cursor](QStringView lines) {
        const auto lineBreak = std::find_if(lines.begin(), lines.end(), [](QChar c) {
            return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
        });
        if (lineBreak == lines.end() || !markedSoft(cursor.block())) {
            cursor.insertText(lines.toString());
            return;
        }
        const qsizetype at = lineBreak - lines.begin();
        cursor.insertText(lines.left(at).toString());
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(lines.mid(at + 1).toString());
    };
    cursor.beginEditBlock();
    int done = 0;
    for (int at : softAt) {
        insertLines(QStringView(piece).mid(done, at - done));
        cursor.insertBlock(soft);
        cursor.block().setUserState(kSoftBreak);
        done = at;
    }
    insertLines(QStringView(piece).mid(done));
    cursor.endEditBlock();
    m_hasSoftBreaks = m_hasSoftBreaks || !softAt.empty();
    m_feeding = false;
    m_next = end;
    if (m_next >= n) {
        m_feed.stop();
        m_pending = QString();
        document()->setUndoRedoEnabled(true);
        setReadOnly(false);
        // text() is ready without another pass over the whole text.
        if (m_givenIsText && !m_textKnown) {
            m_text = m_fedText == m_given ? m_given : m_fedText;
            m_textKnown = true;
        }
        m_fedText = QString();
    }
}

QString SpeakTextEdit::text() const
{
    if (!m_textKnown) {
        if (m_givenIsText) {
            m_text = textbox::boxText(m_given);
        } else {
            m_text = documentText();
            if (isLoading())
                textbox::appendBoxText(m_text, QStringView(m_pending).mid(m_next));
        }
        m_textKnown = true;
    }
    return m_text;
}

bool SpeakTextEdit::isEmpty() const
{
    return document()->isEmpty() && !isLoading();
}

QString SpeakTextEdit::documentText() const
{
    const QString all = document()->toPlainText();
    if (!m_hasSoftBreaks)
        return all;
    QString out;
    out.reserve(all.size());
    int from = 0;
    for (QTextBlock b = document()->begin().next(); b.isValid(); b = b.next()) {
        if (b.userState() != kSoftBreak)
            continue;
        out.append(QStringView(all).mid(from, b.position() - 1 - from));
        from = b.position();
    }
    out.append(QStringView(all).mid(from));
    return out;
}

int SpeakTextEdit::toDocumentPosition(int textPos) const
{
    int shift = 0;
    if (m_hasSoftBreaks) {
        for (QTextBlock b = document()->begin().next(); b.isValid(); b = b.next()) {
            if (b.position() - 1 - shift >= textPos)
                break;
            if (b.userState() == kSoftBreak)
                ++shift;
        }
    }
    return std::clamp(textPos + shift, 0, document()->characterCount() - 1);
}

int SpeakTextEdit::toTextPosition(int documentPos) const
{
    int shift = 0;
    if (m_hasSoftBreaks) {
        for (QTextBlock b = document()->begin().next(); b.isValid() && b.position() <= documentPos; b = b.next()) {
            if (b.userState() == kSoftBreak)
                ++shift;
        }
    }
    return documentPos - shift;
}

void SpeakTextEdit::select(int start, int length)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(toDocumentPosition(start));
    cursor.setPosition(toDocumentPosition(start + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

int SpeakTextEdit::selectionStart() const
{
    return toTextPosition(textCursor().selectionStart());
}

int SpeakTextEdit::selectionLength() const
{
    const QTextCursor cursor = textCursor();
    return toTextPosition(cursor.selectionEnd()) - toTextPosition(cursor.selectionStart());
}

QMimeData* SpeakTextEdit::createMimeDataFromSelection() const
{
    if (!m_hasSoftBreaks)
        return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QString out;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
        if (b.position() > start && b.userState() != kSoftBreak)
            out.append(u'\n');
        const int from = std::max(start, b.position()) - b.position();
        const int to = std::min(end, b.position() + b.length() - 1) - b.position();
        out.append(b.text().mid(from, to - from));
    }
    out.replace(QChar::Nbsp, u' ');
    auto* data = new QMimeData;
    data->setText(out);
    return data;
}

void SpeakTextEdit::markSpokenWord(int start, int length)
{
    m_spokenCursor = QTextCursor(document());
    m_spokenCursor.setPosition(toDocumentPosition(start));
    m_spokenCursor.setPosition(toDocumentPosition(start + length), QTextCursor::KeepAnchor);
    m_spokenWord = {start, length};
    viewport()->update();

    const QList<QRectF> rects = spokenWordRects();
    const bool inView = !rects.isEmpty() && rects.first().top() >= 0 && rects.last().bottom() <= viewport()->height();
    if (inView) {
        m_userScrolled = false;
        return;
    }
    if (m_userScrolled)
        return;
    // The vertical scroll bar counts visual lines here; the word's line goes a third down.
    const int from = m_spokenCursor.selectionStart();
    const QTextBlock block = document()->findBlock(from);
    int line = block.firstLineNumber();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
        line += std::max(0, layout->lineForTextPosition(from - block.position()).lineNumber());
    const int visibleLines = std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing()));
    m_followingWord = true;
    verticalScrollBar()->setValue(std::max(0, line - visibleLines / 3));
    m_followingWord = false;
}

void SpeakTextEdit::clearSpokenWord()
{
    m_userScrolled = false;
    if (m_spokenWord.first < 0)
        return;
    m_spokenWord = {-1, 0};
    m_spokenCursor = QTextCursor();
    viewport()->update();
}

QList<QRectF> SpeakTextEdit::spokenWordRects() const
{
    QList<QRectF> rects;
    if (m_spokenWord.first < 0 || !m_spokenCursor.hasSelection())
        return rects;
    const int from = m_spokenCursor.selectionStart();
    const int to = m_spokenCursor.selectionEnd();
    // Walked down from the first visible block as painting does: the geometry of blocks far
    // from it is no more than an estimate.
    QTextBlock b = firstVisibleBlock();
    qreal top = blockBoundingGeometry(b).translated(contentOffset()).top();
    for (; b.isValid() && top <= viewport()->height() && b.position() < to; b = b.next()) {
        const qreal height = blockBoundingRect(b).height();
        const QTextLayout* layout = b.layout();
        if (b.isVisible() && layout && b.position() + b.length() > from) {
            const int start = std::max(from - b.position(), 0);
            const int end = std::min(to - b.position(), b.length() - 1);
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const int a = std::max(start, line.textStart());
                const int z = std::min(end, line.textStart() + line.textLength());
                if (a >= z)
                    continue;
                const qreal x1 = line.cursorToX(a);
                const qreal x2 = line.cursorToX(z);
                rects.append(QRectF(std::min(x1, x2) + contentOffset().x(), top + line.y(), std::abs(x2 - x1),
                                    line.height()));
            }
        }
        top += height;
    }
    return rects;
}

void SpeakTextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    const QList<QRectF> rects = spokenWordRects();
    if (rects.isEmpty())
        return;
    // Drawn over the selection, which Read! spreads over the whole text: the word's lines drawn
    // again, clipped to the word, in the word's colours.
    QPainter painter(viewport());
    QPainterPath clip;
    for (const QRectF& r : rects)
        clip.addRect(r);
    painter.setClipPath(clip);
    const int from = m_spokenCursor.selectionStart();
    const int to = m_spokenCursor.selectionEnd();
    QTextBlock b = firstVisibleBlock();
    qreal top = blockBoundingGeometry(b).translated(contentOffset()).top();
    for (; b.isValid() && top <= viewport()->height() && b.position() < to; b = b.next()) {
        const qreal height = blockBoundingRect(b).height();
        if (QTextLayout* layout = b.layout(); b.isVisible() && layout && b.position() + b.length() > from) {
            QTextLayout::FormatRange word;
            word.start = std::max(from - b.position(), 0);
            word.length = std::min(to - b.position(), b.length() - 1) - word.start;
            word.format.setBackground(spokenWordColour());
            word.format.setForeground(QColor(Qt::black));
            layout->draw(&painter, QPointF(contentOffset().x(), top), {word});
        }
        top += height;
    }
}
