/*
 * In-memory proverb database: open succeeds or fails as `opens` says, and texts come from `rows`,
 * keyed by table and language.
 */
#pragma once

#include "platform/proverb_database.h"

#include <QMap>
#include <utility>

class FakeProverbDatabase : public ProverbDatabase
{
public:
    bool open(const QString& path, const QString& password) override
    {
        openedPath = path;
        openedWith = password;
        /* A failing open also closes a database that was opened before. */
        m_open = opens;
        return m_open;
    }
    void close() override
    {
        m_open = false;
        ++closes;
    }
    bool isOpen() const override { return m_open; }
    std::optional<QStringList> texts(Table table, int language) const override
    {
        if (!m_open)
            return std::nullopt;
        /* A missing key gives an empty list rather than nullopt, so only a closed database fails
           the query. */
        return rows.value({table, language});
    }

    QMap<std::pair<Table, int>, QStringList> rows;
    bool opens = true;
    QString openedPath;
    QString openedWith;
    /* Counts every close call, including one on a database that is already closed. */
    int closes = 0;

private:
    bool m_open = false;
};
