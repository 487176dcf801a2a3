#include "platform/real/sqlcipher_proverb_database.h"

#include "platform/real/pbkdf2_sha1.h"

#include <QFile>
#include <QLoggingCategory>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcDatabase, "lexorama.database")

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        qCWarning(lcDatabase) << "cannot prepare" << sql << ":" << sqlite3_errmsg(db) << rc;
        return nullptr;
    }
    return statement;
}

// True when the statement yields one row; its first column must not be null.
bool yieldsValue(sqlite3* db, const char* sql)
{
    Statement s = prepare(db, sql);
    if (!s)
        return false;
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) {
        qCWarning(lcDatabase) << sql << "failed:" << sqlite3_errmsg(db) << rc;
        return false;
    }
    return sqlite3_column_type(s.get(), 0) != SQLITE_NULL;
}

} // namespace

void SqlcipherProverbDatabase::Closer::operator()(sqlite3* db) const noexcept
{
    sqlite3_close_v2(db);
}

SqlcipherProverbDatabase::SqlcipherProverbDatabase() = default;
SqlcipherProverbDatabase::~SqlcipherProverbDatabase() = default;

namespace {

// SQLCipher 3's defaults, with which the build writes the file: the key is PBKDF2-HMAC-SHA1 of
// the password over the file's first 16 bytes.
constexpr int kSaltSize = 16;
constexpr int kKdfIterations = 64000;
constexpr int kKeySize = 32;

// The file's key in SQLCipher's raw form (x'hex'), which it takes without deriving it again;
// empty when the file has no salt to read.
QByteArray rawKey(const QString& path, const QString& password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltSize);
    if (salt.size() != kSaltSize)
        return {};
    return "x'" + pbkdf2HmacSha1(password.toUtf8(), salt, kKdfIterations, kKeySize).toHex() + "'";
}

} // namespace

bool SqlcipherProverbDatabase::open(const QString& path, const QString& password)
{
    close();
    // The key derived here is the one SQLCipher 3 derives, in a third of the time; should the
    // SQLCipher linked (which also wrote the file) derive it otherwise, the password still opens it.
    const QByteArray raw = rawKey(path, password);
    if (!raw.isEmpty() && openWithKey(path, raw, true))
        return true;
    return openWithKey(path, password.toUtf8(), false);
}

bool SqlcipherProverbDatabase::openWithKey(const QString& path, const QByteArray& key, bool quiet)
{
    const QByteArray file = QFile::encodeName(path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) {
        qCWarning(lcDatabase) << "cannot open" << path << ":" << (raw ? sqlite3_errmsg(raw) : "out of memory") << rc;
        return false;
    }
    if (sqlite3_key(db.get(), key.constData(), int(key.size())) != SQLITE_OK) {
        qCWarning(lcDatabase) << "cannot set the key:" << sqlite3_errmsg(db.get());
        return false;
    }
    // cipher_version answers only when SQLCipher is the engine bound; a wrong key (or a
    // file that is no database of ours) shows only at the first read.
    if (!yieldsValue(db.get(), "PRAGMA cipher_version")) {
        qCWarning(lcDatabase) << "the SQLite engine bound is not SQLCipher";
        return false;
    }
    if (quiet ? sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK
              : !yieldsValue(db.get(), "SELECT count(*) FROM sqlite_master")) {
        if (!quiet)
            qCWarning(lcDatabase) << path << ": wrong password or not our database";
        return false;
    }
    m_db = std::move(db);
    return true;
}

void SqlcipherProverbDatabase::close()
{
    m_db.reset();
}

std::optional<QStringList> SqlcipherProverbDatabase::texts(Table table, int language) const
{
    if (!m_db)
        return std::nullopt;
    const char* sql = table == Table::Proverbs ? "SELECT tekst FROM tbl2 WHERE jezik = ?1 ORDER BY rowid"
                                               : "SELECT tekst FROM tbl WHERE jezik = ?1 ORDER BY rowid";
    Statement s = prepare(m_db.get(), sql);
    if (!s)
        return std::nullopt;
    if (sqlite3_bind_int(s.get(), 1, language) != SQLITE_OK) {
        qCWarning(lcDatabase) << "cannot bind the language:" << sqlite3_errmsg(m_db.get());
        return std::nullopt;
    }
    QStringList texts;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        const int bytes = sqlite3_column_bytes(s.get(), 0);
        texts.append(text ? QString::fromUtf8(text, bytes) : QString());
    }
    if (rc != SQLITE_DONE) {
        qCWarning(lcDatabase) << "reading" << sql << "failed:" << sqlite3_errmsg(m_db.get()) << rc;
        return std::nullopt;
    }
    return texts;
}
