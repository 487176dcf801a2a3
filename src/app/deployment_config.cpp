/*
 * Builds the deployment settings from lexorama.ini in the program folder and resolves the
 * characters folder: unset means programDir/chars, a relative value is taken from the program
 * folder, and the result is cleaned and ends in '/'. Each value() call opens the file anew.
 */
#include "app/deployment_config.h"

#include <QDir>
#include <QSettings>

namespace {
QString withTrailingSeparator(QString dir)
{
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}
}

DeploymentConfig DeploymentConfig::load(const QString& programDir)
{
    DeploymentConfig c;
    c.m_programDir = programDir;
    c.m_file = QDir(programDir).filePath(QStringLiteral("lexorama.ini"));
    QString chars = c.value(QStringLiteral("CharsDir"));
    if (chars.isEmpty())
        chars = QDir(programDir).filePath(QStringLiteral("chars"));
    else if (QDir::isRelativePath(chars))
        chars = QDir(programDir).filePath(chars);
    c.m_charsDir = withTrailingSeparator(QDir::cleanPath(chars));
    return c;
}

QString DeploymentConfig::value(const QString& key, const QString& fallback) const
{
    QSettings s(m_file, QSettings::IniFormat);
    return s.value(QStringLiteral("Deployment/") + key, fallback).toString();
}
