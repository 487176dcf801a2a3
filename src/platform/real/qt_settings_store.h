#pragma once

#include "platform/settings_store.h"

// The store as an INI file in the user's configuration folder
// ($XDG_CONFIG_HOME/Lexorama/Lexorama.ini), section "Optionen".
// Every operation reads the file afresh, so a write by another running copy is seen at once.
class QtSettingsStore : public SettingsStore
{
public:
    // An empty path means the user's own store.
    explicit QtSettingsStore(QString filePath = {});

    QString value(const QString& key) const override;
    void setValue(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    QString filePath() const { return m_path; }

private:
    void update(const QString& key, const QString& value, bool removing);

    QString m_path;
};
