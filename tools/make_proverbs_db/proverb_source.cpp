/*
 * Turns a tab-separated source into entries and writes them into a new keyed SQLite database
 * through the SQLite C API. writeDatabase builds both tables inside one transaction in a side file
 * ending in .partial, and renames it over the output only after commit and close. Handles are
 * owned by unique_ptr deleters, so every early return closes the database and finalizes
 * statements.
 */
#include "proverb_source.h"

#include <QFile>
#include <QList>
#include <memory>
#include <sqlite3.h>

namespace {

struct Closer {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct Finalizer {
    void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, Closer>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Any other tag, including a case variant such as "DE", gives 0, which parseSource rejects.
int languageNumber(QByteArrayView tag)
{
    if (tag == "de")
        return 1;
    if (tag == "es")
        return 2;
    if (tag == "en")
        return 3;
    if (tag == "it")
        return 4;
    return 0;
}

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// sqlite3_exec allocates the message itself, so it is freed here; without one, the connection's
// last error is used.
bool exec(sqlite3* db, const char* sql, QString* error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return fail(error, QStringLiteral("%1: %2").arg(QString::fromLatin1(sql), text));
}

} // namespace

std::optional<std::vector<proverbs::Entry>> proverbs::parseSource(const QByteArray& utf8, QString* error)
{
    std::vector<Entry> entries;
    const QList<QByteArray> lines = utf8.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // "proverb<TAB>de<TAB>text" gives table tbl2 and language 1; any field count other than
        // three leaves language 0 and text empty, so the check below rejects the line.
        const int language = fields.size() == 3 ? languageNumber(fields[1]) : 0;
        const QString table = fields[0] == "proverb" ? QStringLiteral("tbl2")
                              : fields[0] == "twister" ? QStringLiteral("tbl")
                                                      : QString();
        const QString text = fields.size() == 3 ? QString::fromUtf8(fields[2]).trimmed() : QString();
        if (table.isEmpty() || language == 0 || text.isEmpty()) {
            fail(error, QStringLiteral("line %1: expected kind<TAB>language<TAB>text").arg(i + 1));
            return std::nullopt;
        }
        entries.push_back({table, language, text});
    }
    return entries;
}

bool proverbs::writeDatabase(const QString& path, const QByteArray& key, const std::vector<Entry>& entries,
                             QString* error)
{
    const QString partial = path + QStringLiteral(".partial");
    // Removes a partial file left by an earlier failed run, so the database is always created from
    // scratch.
    QFile::remove(partial);
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Wrapped before the check because sqlite3_open_v2 can return a handle even on failure,
        // and that handle still has to be closed.
        Db db(raw);
        if (rc != SQLITE_OK)
            return fail(error, QStringLiteral("cannot create %1: %2").arg(partial, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : "out of memory")));
        if (sqlite3_key(db.get(), key.constData(), int(key.size())) != SQLITE_OK)
            return fail(error, QStringLiteral("cannot set the key"));
        if (!exec(db.get(), "CREATE TABLE tbl (tekst TEXT, jezik INTEGER)", error)
            || !exec(db.get(), "CREATE TABLE tbl2 (tekst TEXT, jezik INTEGER)", error)
            || !exec(db.get(), "BEGIN", error))
            return false;
        // All tbl rows go in before all tbl2 rows; within each table the entries keep their given
        // order.
        for (const char* table : {"tbl", "tbl2"}) {
            const QByteArray sql = QByteArray("INSERT INTO ") + table + " (tekst, jezik) VALUES (?1, ?2)";
            sqlite3_stmt* rawStatement = nullptr;
            const int prc = sqlite3_prepare_v2(db.get(), sql.constData(), -1, &rawStatement, nullptr);
            Statement insert(rawStatement);
            if (prc != SQLITE_OK)
                return fail(error, QString::fromUtf8(sqlite3_errmsg(db.get())));
            for (const Entry& e : entries) {
                if (e.table != QLatin1String(table))
                    continue;
                const QByteArray text = e.text.toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text because the buffer dies with this
                // iteration; the reset lets the next row reuse the statement.
                if (sqlite3_bind_text(insert.get(), 1, text.constData(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK
                    || sqlite3_bind_int(insert.get(), 2, e.language) != SQLITE_OK
                    || sqlite3_step(insert.get()) != SQLITE_DONE || sqlite3_reset(insert.get()) != SQLITE_OK)
                    return fail(error, QString::fromUtf8(sqlite3_errmsg(db.get())));
            }
        }
        if (!exec(db.get(), "COMMIT", error))
            return false;
    }
    // QFile::rename will not overwrite an existing file, so the old output is removed first; after
    // an earlier failure the .partial file stays behind.
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        return fail(error, QStringLiteral("cannot move %1 to %2").arg(partial, path));
    return true;
}
