#pragma once

#include "platform/proverb_database.h"

#include <future>
#include <memory>

// A database whose opening starts early on a thread of its own: the key derivation of an
// encrypted file takes a good share of a start, and runs while the window is being built.
// open() with the same file and password takes the early result (waiting for it if need
// be); anything else is passed on as it comes. Used from one thread.
class AheadOpenedDatabase : public ProverbDatabase
{
public:
    explicit AheadOpenedDatabase(std::unique_ptr<ProverbDatabase> database);
    // Waits for an opening still under way.
    ~AheadOpenedDatabase() override;

    // Starts opening; the database is not touched on this thread until open() or close().
    void openAhead(const QString& path, const QString& password);

    bool open(const QString& path, const QString& password) override;
    void close() override;
    bool isOpen() const override;
    std::optional<QStringList> texts(Table table, int language) const override;

private:
    void settle();

    std::unique_ptr<ProverbDatabase> m_database;
    std::future<bool> m_ahead;
    QString m_path;
    QString m_password;
};
