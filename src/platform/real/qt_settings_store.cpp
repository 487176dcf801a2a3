#include "platform/real/qt_settings_store.h"

#include "platform/regular_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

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

// A store of a few keys is a few kilobytes; anything far beyond is not ours to parse.
constexpr qint64 kMaxStoreBytes = 1024 * 1024;

// A normal write holds the lock for milliseconds. A holder that keeps it longer than this
// has hung, and its lock is taken over.
constexpr int kStaleLockMs = 10000;
// How long a write waits for the lock before it gives up waiting and writes anyway.
constexpr int kLockWaitMs = 30000;

struct Line {
    QString section; // the section this line belongs to
    QString key;     // empty for headers, comments and lines we do not understand
    QByteArray raw;  // the line as it stands in the file, without its LF
};

QList<Line> parse(const QByteArray& content)
{
    QList<Line> lines;
    QString section;
    for (const QByteArray& raw : content.split('\n')) {
        // Only the lines we read are decoded; every other line goes back out as it came in.
        const QString trimmed = QString::fromUtf8(raw).trimmed();
        Line line{section, {}, raw};
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            section = trimmed.mid(1, trimmed.size() - 2);
            line.section = section;
        } else if (!trimmed.startsWith(';') && !trimmed.startsWith('#') && trimmed.contains('=')) {
            line.key = trimmed.left(trimmed.indexOf('=')).trimmed();
        }
        lines.append(line);
    }
    while (!lines.isEmpty() && (lines.last().raw.isEmpty() || lines.last().raw == "\r"))
        lines.removeLast();
    return lines;
}

bool isHeader(const Line& line)
{
    return line.key.isEmpty() && line.raw.trimmed().startsWith('[');
}

// The file's bytes: empty when there is no file yet, nullopt when what stands there cannot
// be read or is no ordinary file of a sane size (a device, a pipe, a huge file): that store
// is damaged, and a write must not replace it.
std::optional<QByteArray> readFile(const QString& path)
{
    const platform::FileRead read = platform::readRegularFile(path, kMaxStoreBytes);
    if (read.status == platform::FileRead::Status::Ok)
        return read.bytes;
    if (read.status == platform::FileRead::Status::Missing)
        return QByteArray();
    return std::nullopt;
}

// The store's bytes with the key set to the value, or removed: the same bytes when that
// changes nothing.
QByteArray withEntry(const QByteArray& content, const QString& key, const QString& value, bool removing)
{
    QList<Line> lines = parse(content);
    bool found = false;
    bool sectionSeen = false;
    int sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const bool header = isHeader(lines[i]);
        if (lines[i].section == kSection) {
            sectionSeen = true;
            if (!lines[i].raw.trimmed().isEmpty())
                sectionEnd = i;
        }
        if (header || lines[i].section != kSection || lines[i].key != key)
            continue;
        if (removing || found) {
            lines.removeAt(i--);
        } else {
            lines[i].raw = (key + '=' + escape(value)).toUtf8();
            found = true;
        }
    }
    if (removing && !found && !sectionSeen)
        return content;
    if (!removing && !found) {
        const Line entry{kSection, key, (key + '=' + escape(value)).toUtf8()};
        if (sectionSeen) {
            lines.insert(sectionEnd + 1, entry);
        } else {
            if (!lines.isEmpty())
                lines.append(Line{{}, {}, QByteArray()});
            lines.append(Line{kSection, {}, ('[' + kSection + ']').toUtf8()});
            lines.append(entry);
        }
    }

    QByteArray out;
    for (const Line& line : lines)
        out += line.raw + '\n';
    return out;
}

} // namespace

QtSettingsStore::QtSettingsStore(QString filePath)
    : m_path(filePath.isEmpty() ? defaultPath() : std::move(filePath))
{
}

QString QtSettingsStore::value(const QString& key) const
{
    const std::optional<QByteArray> content = readFile(m_path);
    if (!content) {
        qCInfo(lcSettings) << "settings file damaged, reading nothing from it:" << m_path;
        return {};
    }
    QString result;
    for (const Line& line : parse(*content)) {
        if (line.section == kSection && line.key == key) {
            const QString trimmed = QString::fromUtf8(line.raw).trimmed();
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
    // Each start stores some values again unchanged: those need no lock and no rewrite.
    if (const std::optional<QByteArray> content = readFile(m_path);
        content && withEntry(*content, key, value, removing) == *content)
        return;
    QDir().mkpath(QFileInfo(m_path).path());
    // Two running copies must not lose each other's writes between reading and replacing:
    // wait for the other copy's write, however busy the store is.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    QElapsedTimer waited;
    waited.start();
    bool locked = false;
    while (!(locked = lock.tryLock(500))) {
        // No lock file can be made (a folder we cannot write): the write fails alike.
        if (lock.error() != QLockFile::LockFailedError || waited.hasExpired(kLockWaitMs))
            break;
    }
    if (!locked)
        qCWarning(lcSettings) << "settings locked by another program; writing anyway:" << m_path;

    const std::optional<QByteArray> content = readFile(m_path);
    if (!content) {
        qCWarning(lcSettings) << "settings file damaged, leaving it as it is; not written:" << key << m_path;
        return;
    }
    const QByteArray out = withEntry(*content, key, value, removing);
    if (out == *content)
        return;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        qCWarning(lcSettings) << "could not write" << key << "to" << m_path << file.errorString();
}
