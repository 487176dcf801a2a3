#pragma once

#include <QObject>
#include <QList>
#include <QStringList>

#include <functional>

class QAbstractScrollArea;
class QUrl;
class QWidget;

// Local files dragged from a file manager onto the main window or its text box: the drop
// hands their paths on. Other drags (text dragged into the box) go on as before.
class FileDrop : public QObject
{
public:
    using Handler = std::function<void(const QStringList& paths)>;
    FileDrop(QWidget* window, QAbstractScrollArea* textBox, Handler handler);

    // The paths of a drag that carries local files only; empty for anything else.
    static QStringList localFiles(const QList<QUrl>& urls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
    // The drag now over the window: not yet known, local files, anything else.
    enum class Drag { Unknown, Files, Other };
    Drag m_state = Drag::Unknown;
    QStringList m_dragged;
};
