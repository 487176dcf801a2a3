#pragma once

#include <QString>

// Values a deployment may set in "lexorama.ini" beside the executable (section
// "Deployment"); the program's own folder and what it derives from it otherwise.
class DeploymentConfig
{
public:
    // Reads programDir/lexorama.ini; a missing or unreadable file gives the defaults.
    static DeploymentConfig load(const QString& programDir);

    QString programDir() const { return m_programDir; }
    // Folder of the installed character files, always with a trailing separator.
    QString charsDir() const { return m_charsDir; }
    QString value(const QString& key, const QString& fallback = {}) const;

private:
    QString m_programDir;
    QString m_charsDir;
    QString m_file;
};
