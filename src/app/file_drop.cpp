#include "app/file_drop.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

FileDrop::FileDrop(QWidget* window, QAbstractScrollArea* textBox, Handler handler)
    : QObject(window)
    , m_handler(std::move(handler))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // The text box takes drags itself, on its viewport: the filter sees them first.
    if (textBox)
        textBox->viewport()->installEventFilter(this);
}

QStringList FileDrop::localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        QStringList paths = localFiles(drag->mimeData());
        if (paths.isEmpty())
            break;
        m_dragged = std::move(paths);
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        m_dragged.clear();
        break;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        QStringList paths = localFiles(drop->mimeData());
        // On X11 the data can fail to come at the drop although it came during the drag
        // (a source's stale time stamp): the drag's files are known by then.
        if (paths.isEmpty() && drop->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
            paths = std::exchange(m_dragged, {});
        m_dragged.clear();
        if (paths.isEmpty())
            break;
        drop->acceptProposedAction();
        // Opened after the drop has ended: a message box must not hold the drag source.
        QTimer::singleShot(0, this, [this, paths] { m_handler(paths); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
