#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

// The character on the desktop: a frameless, always-on-top tool window without a
// taskbar entry, shaped to the opaque pixels of the frame it shows (clicks fall through
// the rest). Dragged with the left mouse button; a right click asks for the menu.
class CharacterWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CharacterWindow(QSize frameSize);

    // The frame and its shape (opaque pixels).
    void setFrame(const QImage& image, const QRegion& shape);
    const QImage& frameImage() const { return m_image; }

signals:
    void dragged(QPoint topLeft);  // while dragging
    void dragFinished(QPoint topLeft, QPoint cursor, Qt::KeyboardModifiers modifiers);
    void menuRequested(QPoint globalPos);
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    QRegion m_shape;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_grabOffset;
    QPoint m_pressGlobal;
};
