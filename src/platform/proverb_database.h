#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The encrypted database of proverbs (table "tbl2") and tongue twisters (table "tbl").
class ProverbDatabase
{
public:
    enum class Table { TongueTwisters, Proverbs };

    virtual ~ProverbDatabase() = default;
    // False when the file is missing, the password wrong or the file damaged.
    virtual bool open(const QString& path, const QString& password) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The texts of one language in a stable order; nullopt when the query fails.
    virtual std::optional<QStringList> texts(Table table, int language) const = 0;
};
