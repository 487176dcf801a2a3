#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

// One running program per user session: a later start hands its file to the running one,
// which comes to the front, instead of putting a second character on the desktop.
// Plain Unix sockets: linking a network library costs every start more than this needs.
class SingleInstance : public QObject
{
public:
    using Handler = std::function<void(const QStringList& paths)>;

    // The socket for this user, display and home: in the user's runtime folder, else the
    // temporary folder.
    static QString socketPath();
    // The same from its parts: a session is what tells two logins of one user apart.
    static QString socketPath(const QString& runtimeDir, unsigned userId, const QString& session);

    explicit SingleInstance(QString socketPath);
    ~SingleInstance() override;

    // True when this is the first start: it now answers later starts. False when another
    // program of the session took the paths (possibly none); this start should end.
    bool claim(const QStringList& paths);
    // Requests that arrive before there is a handler wait for it.
    void setHandler(Handler handler);

    // The message of a hand-over, and back.
    static QByteArray encode(const QStringList& paths);
    static std::optional<QStringList> decode(const QByteArray& message);

private:
    class Connection;

    bool handOver(const QStringList& paths);
    bool listen();
    void accept();
    void received(const QByteArray& message);
    void deliver(const QStringList& paths);

    QString m_path;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    Handler m_handler;
    QList<QStringList> m_pending;
};
