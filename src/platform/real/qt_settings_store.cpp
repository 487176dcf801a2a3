#include "platform/real/qt_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

Q_LOGGING_CATEGORY(lcSettings, "lexorama.settings")

// The file is read afresh for every operation (QSettings keeps an in-process cache that can
// miss a same-sized rewrite by another copy within the file system's time resolution), and
// written whole through a temporary file, so it is never left half-written. Lines the store
// does not understand are kept as they are.
namespace {

const QString kSection = QStringLiteral("Optionen");

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Lexorama/Lexorama.ini");
}

QString escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar ch : value) {
        switch (ch.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '"': out += QLatin1String("\\\""); break;
        default: out += ch;
        }
    }
    const bool quote = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace() || value.contains(';'));
    return quote ? '"' + out + '"' : out;
}

QString unescape(QStringView raw)
{
    raw = raw.trimmed();
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
        raw = raw.mid(1, raw.size() - 2);
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QChar ch = raw[i];
        if (ch == '\\' && i + 1 < raw.size()) {
            const QChar next = raw[++i];
            ch = next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next == 't' ? QChar('\t') : next;
        }
        out += ch;
    }
    return out;
}

struct Line {
    QString section; // the section this line belongs to
    QString key;     // empty for headers, comments and lines we do not understand
    QString text;    // the line as it stands in the file
};

QList<Line> parse(const QString& content)
{
    QList<Line> lines;
    QString section;
    for (const QString& raw : content.split('\n')) {
        QString text = raw;
        if (text.endsWith('\r'))
            text.chop(1);
        const QString trimmed = text.trimmed();
        Line line{section, {}, text};
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            section = trimmed.mid(1, trimmed.size() - 2);
            line.section = section;
        } else if (!trimmed.startsWith(';') && !trimmed.startsWith('#') && trimmed.contains('=')) {
            line.key = trimmed.left(trimmed.indexOf('=')).trimmed();
        }
        lines.append(line);
    }
    while (!lines.isEmpty() && lines.last().text.isEmpty())
        lines.removeLast();
    return lines;
}

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

QtSettingsStore::QtSettingsStore(QString filePath)
    : m_path(filePath.isEmpty() ? defaultPath() : std::move(filePath))
{
}

QString QtSettingsStore::value(const QString& key) const
{
    QString result;
    for (const Line& line : parse(readFile(m_path))) {
        if (line.section == kSection && line.key == key) {
            const QString trimmed = line.text.trimmed();
            result = unescape(QStringView(trimmed).mid(trimmed.indexOf('=') + 1));
        }
    }
    return result;
}

void QtSettingsStore::setValue(const QString& key, const QString& value)
{
    update(key, value, false);
}

void QtSettingsStore::remove(const QString& key)
{
    update(key, {}, true);
}

void QtSettingsStore::update(const QString& key, const QString& value, bool removing)
{
    QDir().mkpath(QFileInfo(m_path).path());
    // Two running copies must not lose each other's writes between reading and replacing.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(5000);
    if (!lock.tryLock(2000))
        qCWarning(lcSettings) << "settings locked by another program; writing anyway:" << m_path;

    QList<Line> lines = parse(readFile(m_path));
    bool found = false;
    bool sectionSeen = false;
    int sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const bool header = lines[i].key.isEmpty() && lines[i].text.trimmed().startsWith('[');
        if (lines[i].section == kSection) {
            sectionSeen = true;
            if (!lines[i].text.trimmed().isEmpty())
                sectionEnd = i;
        }
        if (header || lines[i].section != kSection || lines[i].key != key)
            continue;
        if (removing || found) {
            lines.removeAt(i--);
        } else {
            lines[i].text = key + '=' + escape(value);
            found = true;
        }
    }
    if (removing && !found && !sectionSeen)
        return;
    if (!removing && !found) {
        const Line entry{kSection, key, key + '=' + escape(value)};
        if (sectionSeen) {
            lines.insert(sectionEnd + 1, entry);
        } else {
            if (!lines.isEmpty())
                lines.append(Line{{}, {}, QString()});
            lines.append(Line{kSection, {}, '[' + kSection + ']'});
            lines.append(entry);
        }
    }

    QStringList out;
    for (const Line& line : lines)
        out.append(line.text);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write((out.join('\n') + '\n').toUtf8()) < 0 || !file.commit())
        qCWarning(lcSettings) << "could not write" << key << "to" << m_path << file.errorString();
}
