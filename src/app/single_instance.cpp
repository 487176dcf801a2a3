#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "lexorama.app.instance")

namespace {

// A hand-over is a few paths; anything longer is no start of this program.
constexpr qsizetype kMaxMessageBytes = 256 * 1024;
constexpr int kConnectMs = 1000;
// A client that connects and says nothing is dropped after this; so are clients beyond
// a handful at once.
constexpr int kReadMs = 5000;
constexpr int kMaxConnections = 8;

bool complete(const QByteArray& message)
{
    return message.endsWith('\n') && (message.size() == 1 || message.endsWith("\n\n"));
}

std::optional<sockaddr_un> address(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

// Only a program of this user may give or take a start (the temporary folder is shared).
bool peerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// One later start talking to this one: read without blocking until its message is whole,
// it hangs up, it says too much or it takes too long.
class SingleInstance::Connection : public QObject
{
public:
    Connection(int fd, SingleInstance* owner)
        : QObject(owner), m_fd(fd), m_owner(owner), m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { read(); });
        QTimer::singleShot(kReadMs, this, [this] { finish(); });
    }
    ~Connection() override { ::close(m_fd); }

private:
    void read()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
            if (got > 0) {
                m_message.append(chunk, got);
                if (m_message.size() > kMaxMessageBytes) {
                    m_message.clear();
                    return finish();
                }
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !complete(m_message))
                return; // more to come
            if (!m_message.isEmpty())
                m_owner->received(std::exchange(m_message, {}));
            return finish();
        }
    }

    void finish()
    {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    SingleInstance* m_owner;
    QSocketNotifier m_notifier;
    QByteArray m_message;
};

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
}

SingleInstance::~SingleInstance()
{
    if (m_listener < 0)
        return;
    m_notifier.reset();
    ::close(m_listener);
    // The next start finds no socket rather than one nobody answers.
    ::unlink(QFile::encodeName(m_path).constData());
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
    if (!complete(message))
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
    if (!listen())
        qCWarning(lcInstance) << "later starts cannot find this one:" << lastError();
    return true;
}

bool SingleInstance::handOver(const QStringList& paths)
{
    const QFileInfo existing(m_path);
    if (existing.exists() && existing.ownerId() != getuid()) {
        qCWarning(lcInstance) << "the socket belongs to another user:" << m_path;
        return false;
    }
    const std::optional<sockaddr_un> to = address(m_path);
    if (!to)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Bounds both a connect to a full queue and the write.
    const timeval timeout{kConnectMs / 1000, (kConnectMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    bool handed = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*to), sizeof *to) == 0) {
        if (!peerIsThisUser(fd)) {
            qCWarning(lcInstance) << "the socket is answered by another user:" << m_path;
        } else {
            const QByteArray message = encode(paths);
            qsizetype sent = 0;
            while (sent < message.size()) {
                const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                sent += n;
            }
            // Written is enough: the running program reads it after this one has ended.
            handed = sent == message.size();
            if (!handed) // someone listens but does not take the message: start on our own rather than vanish
                qCWarning(lcInstance) << "the running program did not take the start:" << lastError();
        }
    }
    ::close(fd);
    return handed;
}

bool SingleInstance::listen()
{
    const std::optional<sockaddr_un> at = address(m_path);
    if (!at) {
        errno = ENAMETOOLONG;
        return false;
    }
    const QByteArray name = QFile::encodeName(m_path);
    // Nobody answers: a socket left by a program that crashed is removed.
    ::unlink(name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*at), sizeof *at) != 0 || ::chmod(name.constData(), 0600) != 0
        || ::listen(fd, kMaxConnections) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    m_listener = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { accept(); });
    return true;
}

void SingleInstance::accept()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: all taken; anything else: tried again at the next connection
        }
        if (!peerIsThisUser(fd) || findChildren<Connection*>(Qt::FindDirectChildrenOnly).size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        new Connection(fd, this);
    }
}

void SingleInstance::received(const QByteArray& message)
{
    if (const std::optional<QStringList> paths = decode(message))
        deliver(*paths);
    else
        qCInfo(lcInstance) << "ignored a malformed start message";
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
