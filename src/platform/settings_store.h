#pragma once

#include <QString>

// The per-user store of named text values (application "Lexorama", section "Optionen").
// Absent keys read as the empty string; every read sees the last write.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual QString value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QString& value) = 0;
    // Removing an absent key is no error.
    virtual void remove(const QString& key) = 0;
};
