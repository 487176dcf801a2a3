#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

// The word balloon beside the character: a rounded box with a tail pointing at the
// character, in the character's balloon font and colours, showing the lines of the
// current page spoken so far. Sized for the whole page so it does not grow word by word.
class BalloonWindow : public QWidget
{
    Q_OBJECT
public:
    struct Look {
        QFont font;
        QColor text = Qt::black;
        QColor background = QColor(0xFF, 0xFF, 0xE1);
        QColor border = Qt::black;
    };

    BalloonWindow();

    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    // pageLines size the balloon; shownLines are drawn.
    void setPage(const QStringList& pageLines, const QStringList& shownLines);
    // Places the balloon above the character's frame (below it when there is no room).
    void placeBeside(const QRect& characterFrame);

    QStringList shownLines() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath outline() const;
    void updateShape();

    Look m_look;
    QStringList m_page;
    QStringList m_shown;
    bool m_tailDown = true;  // the tail points down: the balloon is above the character
    int m_tailX = 30;
};
