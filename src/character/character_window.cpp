/*
 * A frameless, always-on-top tool window that shows one character frame at a time, shaped by a
 * mask region, and turns mouse input into signals. setFrame stores the image and shape and
 * schedules a repaint. Press, move and release together form a drag: it starts only after the
 * pointer has travelled the platform's drag distance, emits dragged on each step and dragFinished
 * on release, while a right press emits menuRequested instead.
 */
#include "character/character_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

CharacterWindow::CharacterWindow(QSize frameSize)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
{
    // Translucent where a compositor blends it; the mask shapes it everywhere else.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(QStringLiteral("Lexorama character"));
    setFixedSize(frameSize);
    // Nothing shows until the first frame gives the window its shape.
    setMask(QRegion(0, 0, 1, 1));
}

void CharacterWindow::setFrame(const QImage& image, const QRegion& shape)
{
    m_image = image;
    // The mask is reset only when the shape changes, so frames that share an outline keep the
    // current mask.
    if (shape != m_shape) {
        m_shape = shape;
        // An empty mask would show the whole window: keep one transparent pixel instead.
        setMask(shape.isEmpty() ? QRegion(0, 0, 1, 1) : shape);
    }
    update();
}

void CharacterWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the previous frame's pixels with transparency instead of blending over
    // them, so translucent parts do not build up from frame to frame.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, m_image);
}

void CharacterWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit menuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressGlobal = event->globalPosition().toPoint();
    // The offset keeps the grabbed point under the cursor: a press at global (500,300) with the
    // window at (450,250) gives (50,50), and each move places the window at the cursor minus that.
    m_grabOffset = m_pressGlobal - pos();
}

void CharacterWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // Manhattan distance below the threshold counts as a click; once exceeded, m_dragging stays
    // true until release, so later small moves still drag.
    if (!m_dragging && (global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    move(global - m_grabOffset);
    emit dragged(pos());
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        emit dragFinished(pos(), event->globalPosition().toPoint(), event->modifiers());
    }
}
