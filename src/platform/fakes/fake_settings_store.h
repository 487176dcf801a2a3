/*
 * Settings store held in a map, with the keys written and removed logged in order.
 */
#pragma once

#include "platform/settings_store.h"

#include <QMap>

// In-memory store; tests read `values` directly.
class FakeSettingsStore : public SettingsStore
{
public:
    // An absent key reads as an empty string.
    QString value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QString& value) override
    {
        values.insert(key, value);
        // Each write is logged, repeats included.
        writes.append(key);
    }
    void remove(const QString& key) override
    {
        values.remove(key);
        // A removal is logged even when the key was absent.
        removals.append(key);
    }

    QMap<QString, QString> values;
    QStringList writes;
    QStringList removals;
};
