#include "sources/text_files.h"

#include "platform/dialogs.h"
#include "platform/regular_file.h"
#include "sources/text_box.h"
#include "view/main_view.h"
#include "view/program_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

Q_LOGGING_CATEGORY(lcTextFiles, "lexorama.sources.text")

namespace {

// Windows-1252 at 0x80..0x9F; the five bytes Windows leaves undefined map to the same
// control code points, as its own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? kCp1252High[u - 0x80] : char16_t(u));
    }
    return text;
}

const QString kTextFilter = QStringLiteral("Text (*.txt)|*.txt");

QByteArray textHash(const QString& text)
{
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(text.constData()), text.size() * 2),
                                    QCryptographicHash::Sha1);
}

// UTF-16 without a byte order mark: text of plain letters has a zero in nearly every byte
// pair, always on the same side. Text in other scripts without a mark is not recognised.
std::optional<sources::TextEncoding> guessUtf16(const QByteArray& bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        zeroEven += bytes[i] == 0;
        zeroOdd += bytes[i + 1] == 0;
    }
    const qsizetype pairs = bytes.size() / 2;
    if (zeroOdd * 2 >= pairs && zeroEven * 8 <= zeroOdd)
        return sources::TextEncoding::Utf16LE;
    if (zeroEven * 2 >= pairs && zeroOdd * 8 <= zeroEven)
        return sources::TextEncoding::Utf16BE;
    return std::nullopt;
}

} // namespace

sources::DecodedText sources::decodeTextFileFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder utf16(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return {utf16(bytes.mid(2)), {little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE, true}};
    }
    if (const std::optional<TextEncoding> guess = guessUtf16(bytes)) {
        const bool little = *guess == TextEncoding::Utf16LE;
        QStringDecoder utf16(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QString text = utf16(bytes);
        if (!utf16.hasError())
            return {std::move(text), {*guess, false}};
    }
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(mark ? bytes.mid(3) : bytes);
    if (!utf8.hasError())
        return {std::move(text), {TextEncoding::Utf8, mark}};
    return {fromWindows1252(bytes), {TextEncoding::Windows1252, false}};
}

bool sources::isBinary(const QByteArray& bytes, TextFormat decodedAs)
{
    const bool utf16 = decodedAs.encoding == TextEncoding::Utf16LE || decodedAs.encoding == TextEncoding::Utf16BE;
    return !utf16 && bytes.contains('\0');
}

QString sources::textFromFileText(QStringView fileText)
{
    QString text;
    text.reserve(fileText.size() + fileText.size() / 16 + 2);
    qsizetype start = 0;
    const qsizetype size = fileText.size();
    while (start < size) {
        const qsizetype cr = fileText.indexOf(u'\r', start);
        if (cr < 0) {
            text += fileText.mid(start);
            text += u"\r\n";
            break;
        }
        text += fileText.mid(start, cr - start);
        text += u"\r\n";
        start = cr + 1;
        if (start < size && fileText[start] == u'\n')
            ++start;
    }
    return text;
}

QByteArray sources::textFileBytes(QStringView text, TextFormat format)
{
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    qsizetype start = 0;
    while (true) {
        const qsizetype lf = text.indexOf(u'\n', start);
        if (lf < 0)
            break;
        out += text.mid(start, lf - start);
        out += (lf > 0 && text[lf - 1] == u'\r') ? u"\n" : u"\r\n";
        start = lf + 1;
    }
    out += text.mid(start);
    out += u"\r\n";
    switch (format.encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool little = format.encoding == TextEncoding::Utf16LE;
        QStringEncoder utf16(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QByteArray bytes = utf16(out);
        if (format.byteOrderMark)
            bytes.prepend(little ? "\xFF\xFE" : "\xFE\xFF", 2);
        return bytes;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        break;
    }
    QByteArray bytes = out.toUtf8();
    if (format.byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF", 3);
    return bytes;
}

QString sources::dialogFolder(const QString& programDir)
{
    const QFileInfo folder(programDir);
    if (folder.isDir() && folder.isWritable())
        return programDir;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

TextFiles::TextFiles(MainView& view, ProgramState& state, Dialogs& dialogs, ReadingCommands& reading)
    : m_view(view)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_reading(reading)
{
}

void TextFiles::tell(language::FileMessage message, const QString& path, const QString& reason)
{
    QString text = language::fileMessage(message, m_state.languageIndex);
    if (message == language::FileMessage::OneFileOnly)
        text = text.arg(path);
    else if (message == language::FileMessage::TooLarge)
        text = text.arg(QDir::toNativeSeparators(path), QString::number(sources::kMaxTextFileBytes / (1024 * 1024)));
    else if (message == language::FileMessage::NotAFile || message == language::FileMessage::NotText)
        text = text.arg(QDir::toNativeSeparators(path));
    else
        text = text.arg(QDir::toNativeSeparators(path), reason);
    m_dialogs.message(text.trimmed());
}

void TextFiles::open()
{
    const Dialogs::FileResult chosen = m_dialogs.openFile(
        {sources::dialogFolder(m_state.programDir), kTextFilter, 1, m_fileName});
    if (chosen.outcome != Dialogs::Outcome::Chosen)
        return;
    openPath(chosen.path);
}

void TextFiles::openFromOutside(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (paths.size() > 1) {
        qCInfo(lcTextFiles) << "refused" << paths.size() << "files at once";
        tell(language::FileMessage::OneFileOnly, QString::number(paths.size()));
        return;
    }
    openPath(paths.front());
}

void TextFiles::openPath(const QString& path)
{
    m_fileName = path;
    const platform::FileRead read = platform::readRegularFile(path, sources::kMaxTextFileBytes);
    switch (read.status) {
    case platform::FileRead::Status::Ok:
        break;
    case platform::FileRead::Status::NotAFile:
        qCInfo(lcTextFiles) << "not an ordinary file:" << path;
        tell(language::FileMessage::NotAFile, path);
        return;
    case platform::FileRead::Status::TooLarge:
        qCInfo(lcTextFiles) << "too large:" << path;
        tell(language::FileMessage::TooLarge, path);
        return;
    case platform::FileRead::Status::Missing:
    case platform::FileRead::Status::Failed:
        qCInfo(lcTextFiles) << "cannot read" << path << read.error;
        tell(language::FileMessage::CannotRead, path, read.error);
        return;
    }
    sources::DecodedText decoded = sources::decodeTextFileFormat(read.bytes);
    if (sources::isBinary(read.bytes, decoded.format)) {
        qCInfo(lcTextFiles) << "not text:" << path;
        tell(language::FileMessage::NotText, path);
        return;
    }
    sources::replaceSpeakText(m_view, m_reading, sources::textFromFileText(decoded.text));
    // The box may hold the text differently (its line breaks): compare with what it holds.
    const QString boxText = m_view.text();
    m_opened = Opened{read.bytes, decoded.format, boxText.size(), textHash(boxText)};
}

void TextFiles::save()
{
    const Dialogs::FileResult chosen = m_dialogs.saveFile(
        {sources::dialogFolder(m_state.programDir), kTextFilter, 1, m_fileName});
    if (chosen.outcome != Dialogs::Outcome::Chosen)
        return;
    m_fileName = chosen.path;
    if (QFileInfo(chosen.path).isFile() && !m_dialogs.askYesNo(m_state.overwritePrompt))
        return;
    const QString text = m_view.text();
    QByteArray bytes;
    if (m_opened && text.size() == m_opened->textLength && textHash(text) == m_opened->textHash)
        bytes = m_opened->bytes;
    else
        bytes = sources::textFileBytes(text, m_opened ? m_opened->format : sources::TextFormat{});
    // Written beside the target and moved over it at the end.
    QSaveFile file(chosen.path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcTextFiles) << "cannot save" << chosen.path << file.errorString();
        tell(language::FileMessage::CannotSave, chosen.path, file.errorString());
    }
}
