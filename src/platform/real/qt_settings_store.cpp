#include "platform/real/qt_settings_store.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcSettings, "lexorama.settings")

namespace {
const QString kSection = QStringLiteral("Optionen");

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Lexorama/Lexorama.ini");
}
}

QtSettingsStore::QtSettingsStore(QString filePath)
    : m_path(filePath.isEmpty() ? defaultPath() : std::move(filePath))
{
}

QString QtSettingsStore::value(const QString& key) const
{
    QSettings s(m_path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return {};
    return s.value(kSection + '/' + key).toString();
}

void QtSettingsStore::setValue(const QString& key, const QString& value)
{
    if (!prepareForWrite())
        return;
    QSettings s(m_path, QSettings::IniFormat);
    s.setValue(kSection + '/' + key, value);
    s.sync();
    if (s.status() != QSettings::NoError)
        qCWarning(lcSettings) << "could not write" << key << "to" << m_path;
}

void QtSettingsStore::remove(const QString& key)
{
    if (!prepareForWrite())
        return;
    QSettings s(m_path, QSettings::IniFormat);
    if (!s.contains(kSection + '/' + key))
        return;
    s.remove(kSection + '/' + key);
    s.sync();
}

// QSettings refuses to write over a file it cannot parse. Such a file is moved aside,
// not deleted, so that nothing the user had is lost, and the store starts afresh.
bool QtSettingsStore::prepareForWrite()
{
    QSettings probe(m_path, QSettings::IniFormat);
    if (probe.status() != QSettings::FormatError)
        return true;
    const QString aside = m_path + QStringLiteral(".corrupt-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    qCWarning(lcSettings) << "unreadable settings moved to" << aside;
    return QFile::rename(m_path, aside);
}
