/*
 * Draws the word balloon as a frameless window that ignores input and never takes focus. Its size
 * comes from the whole page, while its contents are only the lines shown so far. setPage() resizes
 * only when the page text changes, and placeBeside() picks above or below the character and where
 * the tail sits. Both rebuild the window mask through updateShape() when the geometry changes.
 * paintEvent() draws the same outline() path the mask is cut from, then the shown lines.
 */
#include "character/desktop/balloon_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {
// kTail is both the tail's height and the width of its base.
constexpr int kPadding = 8;
constexpr int kTail = 12;
constexpr int kRadius = 8;
}  // namespace

BalloonWindow::BalloonWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint
                           | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Lexorama balloon"));
}

void BalloonWindow::setLook(const Look& look)
{
    m_look = look;
    update();
}

void BalloonWindow::setPage(const QStringList& pageLines, const QStringList& shownLines)
{
    m_shown = shownLines;
    if (pageLines != m_page) {
        m_page = pageLines;
        const QFontMetrics metrics(m_look.font);
        int width = 0;
        for (const QString& line : m_page)
            width = qMax(width, metrics.horizontalAdvance(line));
        const int lines = qMax<qsizetype>(1, m_page.size());
        resize(qMax(width + 2 * kPadding, 60), lines * metrics.lineSpacing() + 2 * kPadding + kTail);
        updateShape();
    }
    update();
}

void BalloonWindow::placeBeside(const QRect& characterFrame)
{
    const QScreen* screen = QGuiApplication::screenAt(characterFrame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);

    int x = characterFrame.center().x() - width() / 2;
    // The qMax keeps the upper bound no smaller than the lower one, so a balloon wider than the
    // area sticks to its left edge.
    x = qBound(area.left(), x, qMax(area.left(), area.right() - width()));
    int y = characterFrame.top() - height();
    bool tailDown = true;
    if (y < area.top()) {
        y = characterFrame.bottom();
        tailDown = false;
    }
    // The tail's x is relative to the balloon and kept off the rounded corners: for width 136 it
    // stays within 10..114; a character centred at 500 with x = 432 gives 68.
    const int tailX = qBound(kRadius + 2, characterFrame.center().x() - x, width() - kRadius - kTail - 2);
    // The mask is rebuilt only when the side or tail position changes, not on every move.
    if (tailDown != m_tailDown || tailX != m_tailX) {
        m_tailDown = tailDown;
        m_tailX = tailX;
        updateShape();
    }
    move(x, y);
}

QPainterPath BalloonWindow::outline() const
{
    // The box leaves a kTail strip for the tail at the bottom or top; the half-pixel offsets
    // centre the 1 px border on pixels.
    const QRectF box = m_tailDown ? QRectF(0.5, 0.5, width() - 1, height() - kTail - 1)
                                  : QRectF(0.5, kTail + 0.5, width() - 1, height() - kTail - 1);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    QPainterPath tail;
    if (m_tailDown) {
        // The tail's base starts 1 px inside the box, so the union overlaps it and leaves no gap.
        tail.moveTo(m_tailX, box.bottom() - 1);
        tail.lineTo(m_tailX + kTail / 2.0, height() - 0.5);
        tail.lineTo(m_tailX + kTail, box.bottom() - 1);
    } else {
        tail.moveTo(m_tailX, box.top() + 1);
        tail.lineTo(m_tailX + kTail / 2.0, 0.5);
        tail.lineTo(m_tailX + kTail, box.top() + 1);
    }
    tail.closeSubpath();
    return path.united(tail);
}

void BalloonWindow::updateShape()
{
    // Shaped for desktops without a compositor; the outline is drawn inside the mask.
    setMask(QRegion(outline().toFillPolygon().toPolygon(), Qt::WindingFill));
}

void BalloonWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_look.border, 1));
    painter.setBrush(m_look.background);
    painter.drawPath(outline());
    painter.setFont(m_look.font);
    painter.setPen(m_look.text);
    const QFontMetrics metrics(m_look.font);
    // The first baseline drops below the tail strip when the tail is on top.
    int y = (m_tailDown ? 0 : kTail) + kPadding + metrics.ascent();
    for (const QString& line : m_shown) {
        painter.drawText(kPadding, y, line);
        y += metrics.lineSpacing();
    }
}
