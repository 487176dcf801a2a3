/*
 * Serves the system clipboard through Qt's QClipboard and passes on its change signal only when
 * another program set the contents. It also reports whether the copied data is marked as a
 * password.
 */
#include "platform/real/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QtClipboard::QtClipboard(QObject* parent)
    : Clipboard(parent)
    , m_clipboard(QGuiApplication::clipboard())
{
    connect(m_clipboard, &QClipboard::dataChanged, this, [this] {
        if (!m_clipboard->ownsClipboard())
            emit changed();
    });
}

bool QtClipboard::hasText() const
{
    const QMimeData* data = m_clipboard->mimeData(QClipboard::Clipboard);
    return data && data->hasText();
}

QString QtClipboard::text() const
{
    return m_clipboard->text(QClipboard::Clipboard);
}

bool QtClipboard::isSecret() const
{
    const QMimeData* data = m_clipboard->mimeData(QClipboard::Clipboard);
    return data && isSecret(*data);
}

bool QtClipboard::isSecret(const QMimeData& data)
{
    for (const char* hint : {"x-kde-passwordManagerHint", "text/x-kde-passwordManagerHint"}) {
        const QString format = QString::fromLatin1(hint);
        // A hint counts only when its bytes, trimmed of surrounding whitespace, are exactly
        // "secret". The concealed type below counts by its presence alone, whatever it holds.
        if (data.hasFormat(format) && data.data(format).trimmed() == "secret")
            return true;
    }
    return data.hasFormat(QStringLiteral("application/x-nspasteboard-concealed-type"));
}
