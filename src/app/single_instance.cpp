#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "lexorama.app.instance")

namespace {

// A hand-over is a few paths; anything longer is no start of this program.
constexpr qint64 kMaxMessageBytes = 256 * 1024;
constexpr int kConnectMs = 1000;

} // namespace

QString SingleInstance::socketPath(const QString& runtimeDir, unsigned userId, const QString& session)
{
    // Hashed: a socket path has little room (108 bytes).
    const QByteArray key = QCryptographicHash::hash(session.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(runtimeDir).filePath(QStringLiteral("lexorama-%1-%2").arg(userId).arg(QString::fromLatin1(key)));
}

QString SingleInstance::socketPath()
{
    QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty() || !QFileInfo(runtimeDir).isDir())
        runtimeDir = QDir::tempPath();
    const QString session = QStringList{QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                                        qEnvironmentVariable("WAYLAND_DISPLAY"), QDir::homePath()}
                                .join(u'\n');
    return socketPath(runtimeDir, unsigned(getuid()), session);
}

SingleInstance::SingleInstance(QString socketPath)
    : m_path(std::move(socketPath))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, this, [this] { accept(); });
}

QByteArray SingleInstance::encode(const QStringList& paths)
{
    // One URL a line (a path may hold a line break), an empty line at the end.
    QByteArray message;
    for (const QString& path : paths)
        message += QUrl::fromLocalFile(path).toEncoded() + '\n';
    return message + '\n';
}

std::optional<QStringList> SingleInstance::decode(const QByteArray& message)
{
    if (!message.endsWith('\n') || (message.size() > 1 && !message.endsWith("\n\n")))
        return std::nullopt;
    QStringList paths;
    for (const QByteArray& line : message.chopped(1).split('\n')) {
        if (line.isEmpty())
            continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (!url.isLocalFile())
            return std::nullopt;
        paths.append(url.toLocalFile());
    }
    return paths;
}

bool SingleInstance::claim(const QStringList& paths)
{
    // Two starts at once: the lock lets one of them look and listen before the other looks.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(2000))
        qCWarning(lcInstance) << "no start-up lock:" << lock.error();
    if (handOver(paths))
        return false;
    // Nobody answers: a socket left by a program that crashed is removed.
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path))
        qCWarning(lcInstance) << "later starts cannot find this one:" << m_server.errorString();
    return true;
}

bool SingleInstance::handOver(const QStringList& paths)
{
    // Only a program of this user may take the start (the temporary folder is shared).
    const QFileInfo existing(m_path);
    if (existing.exists() && existing.ownerId() != getuid()) {
        qCWarning(lcInstance) << "the socket belongs to another user:" << m_path;
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(encode(paths));
    if (!socket.waitForBytesWritten(kConnectMs)) {
        // Someone listens but does not take the message: start on our own rather than vanish.
        qCWarning(lcInstance) << "the running program did not take the start:" << socket.errorString();
        return false;
    }
    // Written is enough: the running program reads it after this one has ended.
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            const QByteArray buffered = socket->peek(socket->bytesAvailable());
            if (!buffered.endsWith('\n') || (buffered.size() > 1 && !buffered.endsWith("\n\n")))
                return; // more to come
            const QByteArray message = socket->readAll();
            socket->disconnectFromServer();
            if (const std::optional<QStringList> paths = decode(message))
                deliver(*paths);
            else
                qCInfo(lcInstance) << "ignored a malformed start message";
        });
    }
}

void SingleInstance::deliver(const QStringList& paths)
{
    // Out of the socket's signal: opening the file may show a message box.
    if (m_handler)
        QTimer::singleShot(0, this, [this, paths] { m_handler(paths); });
    else
        m_pending.append(paths);
}

void SingleInstance::setHandler(Handler handler)
{
    m_handler = std::move(handler);
    const QList<QStringList> pending = std::exchange(m_pending, {});
    for (const QStringList& paths : pending)
        m_handler(paths);
}
