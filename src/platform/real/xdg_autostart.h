#pragma once

#include "platform/autostart.h"

// The freedesktop autostart entry: "<name>.desktop" in $XDG_CONFIG_HOME/autostart (by default
// ~/.config/autostart), which desktop sessions start at login.
class XdgAutostart : public Autostart
{
public:
    // The user's autostart folder; tests give their own.
    explicit XdgAutostart(QString folder = defaultFolder());

    static QString defaultFolder();
    // The Exec value that runs the executable whatever its path holds: quoted as one argument,
    // then escaped as a desktop entry string.
    static QString execValue(const QString& executable);
    // A desktop entry string value: backslashes and line breaks escaped.
    static QString escapeString(const QString& value);

    QString entryPath(const QString& name) const;
    // Writes the entry atomically; false when the folder or file cannot be written.
    bool setRunEntry(const QString& name, const QString& executable) override;
    // False when there was no entry or it could not be removed.
    bool deleteRunEntry(const QString& name) override;

private:
    QString m_folder;
};
