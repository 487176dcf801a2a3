/*
 * Wraps a database so that its opening can run on a worker thread started by openAhead. m_ahead
 * holds the pending result, and every later call first waits for or consumes it, so the wrapped
 * database is not used from two threads at once. The path and password kept beside it decide
 * whether open() may reuse the early result.
 */
#include "platform/ahead_opened_database.h"

AheadOpenedDatabase::AheadOpenedDatabase(std::unique_ptr<ProverbDatabase> database)
    : m_database(std::move(database))
{
}

AheadOpenedDatabase::~AheadOpenedDatabase()
{
    // The worker uses m_database, which is destroyed after this body runs, so the worker must have
    // finished first.
    settle();
}

void AheadOpenedDatabase::openAhead(const QString& path, const QString& password)
{
    // A second early opening waits for the first, so two openings never run on the database
    // together.
    settle();
    m_path = path;
    m_password = password;
    ProverbDatabase* db = m_database.get();
    m_ahead = std::async(std::launch::async, [db, path, password] { return db->open(path, password); });
}

void AheadOpenedDatabase::settle()
{
    if (m_ahead.valid())
        m_ahead.wait();
}

bool AheadOpenedDatabase::open(const QString& path, const QString& password)
{
    if (m_ahead.valid()) {
        // get() also empties the future, so isOpen() and texts() pass straight through afterwards;
        // a request with another path or password discards the early result and opens again.
        const bool opened = m_ahead.get();
        if (path == m_path && password == m_password)
            return opened;
    }
    return m_database->open(path, password);
}

void AheadOpenedDatabase::close()
{
    // An early opening still under way finishes before the close, so the close is not undone by
    // it.
    if (m_ahead.valid())
        m_ahead.get();
    m_database->close();
}

bool AheadOpenedDatabase::isOpen() const
{
    // While the early opening is pending, the database counts as closed even if the opening has
    // already succeeded.
    return !m_ahead.valid() && m_database->isOpen();
}

std::optional<QStringList> AheadOpenedDatabase::texts(Table table, int language) const
{
    if (m_ahead.valid())
        return std::nullopt;  // not opened yet as far as the caller knows
    return m_database->texts(table, language);
}
