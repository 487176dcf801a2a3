#pragma once

#include "platform/proverb_database.h"

#include <QByteArray>
#include <memory>

struct sqlite3;

// The proverbs database: an SQLCipher-encrypted SQLite file, opened read-only. SQLCipher is
// linked statically so no other SQLite in the process can take its place.
class SqlcipherProverbDatabase : public ProverbDatabase
{
public:
    SqlcipherProverbDatabase();
    ~SqlcipherProverbDatabase() override;

    bool open(const QString& path, const QString& password) override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    std::optional<QStringList> texts(Table table, int language) const override;

private:
    // quiet: a failed key says nothing, another is tried.
    bool openWithKey(const QString& path, const QByteArray& key, bool quiet);

    struct Closer {
        void operator()(sqlite3* db) const noexcept;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
};
