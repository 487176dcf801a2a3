#include "app/file_drop.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");
} // namespace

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

QStringList FileDrop::localFiles(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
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
        m_state = Drag::Unknown;
        m_dragged.clear();
        [[fallthrough]];
    case QEvent::DragMove: {
        // The files are fetched once per drag: on X11 each fetch is a round trip to the
        // dragging program. A fetch can come back empty (a source's time stamp older than
        // its selection): then the next move asks again.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (m_state == Drag::Unknown) {
            const QMimeData* data = drag->mimeData();
            const QList<QUrl> urls = data && data->hasFormat(kUriList) ? data->urls() : QList<QUrl>();
            if (!urls.isEmpty() || !data || !data->hasFormat(kUriList)) {
                m_dragged = localFiles(urls);
                m_state = m_dragged.isEmpty() ? Drag::Other : Drag::Files;
            }
        }
        if (m_state != Drag::Files)
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        m_state = Drag::Unknown;
        m_dragged.clear();
        break;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = m_state == Drag::Files ? std::exchange(m_dragged, {})
                                                              : localFiles(drop->mimeData()->urls());
        m_state = Drag::Unknown;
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
