/*
 * Writes and deletes freedesktop autostart entries as .desktop files in one folder. setRunEntry
 * escapes the name as a desktop entry string and passes the executable through execValue, which
 * quotes it as one argument and then applies the same string escaping. It replaces the file in one
 * commit, so the folder holds either the old entry or the new one.
 */
#include "platform/real/xdg_autostart.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcAutostart, "lexorama.autostart")

XdgAutostart::XdgAutostart(QString folder)
    : m_folder(std::move(folder))
{
}

QString XdgAutostart::defaultFolder()
{
    // ConfigLocation is $XDG_CONFIG_HOME, or ~/.config when that is unset.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)).filePath(QStringLiteral("autostart"));
}

QString XdgAutostart::execValue(const QString& executable)
{
    // Inside double quotes the characters " ` $ \ take a backslash; % is doubled because
    // the launcher expands field codes everywhere in the command line.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : executable) {
        // For example, the path /opt/a$b%c is quoted as "/opt/a\$b%%c", and escapeString then
        // doubles the backslash to give "/opt/a\\$b%%c".
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The string escapes are undone before the quoting is read, so they go on top.
    return escapeString(quoted);
}

QString XdgAutostart::escapeString(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

QString XdgAutostart::entryPath(const QString& name) const
{
    return QDir(m_folder).filePath(name + QStringLiteral(".desktop"));
}

bool XdgAutostart::setRunEntry(const QString& name, const QString& executable)
{
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be created
    // stops here.
    if (!QDir().mkpath(m_folder)) {
        qCWarning(lcAutostart) << "cannot create" << m_folder;
        return false;
    }
    QSaveFile file(entryPath(name));
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcAutostart) << "cannot write" << file.fileName() << file.errorString();
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(escapeString(name), execValue(executable));
    // QSaveFile remembers a failed write, and its commit then fails, leaving any earlier entry
    // unchanged.
    file.write(entry.toUtf8());
    if (!file.commit()) {
        qCWarning(lcAutostart) << "cannot write" << file.fileName() << file.errorString();
        return false;
    }
    return true;
}

bool XdgAutostart::deleteRunEntry(const QString& name)
{
    QFile file(entryPath(name));
    // A missing entry reports false, the same as a failed removal, but logs nothing.
    if (!file.exists())
        return false;
    if (!file.remove()) {
        qCWarning(lcAutostart) << "cannot remove" << file.fileName() << file.errorString();
        return false;
    }
    return true;
}
