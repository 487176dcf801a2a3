/*
 * Opens text files into the text box and saves the box into files, with the file work on a
 * one-thread pool away from the window. An open runs loadTextFile there (read, pick an encoding,
 * refuse binary bytes, apply the line rules, hash), and opened() fills the box and keeps the raw
 * bytes, format and identity in m_opened. A save compares the box's identity with that record and
 * writes either the original bytes or freshly encoded text. setBusy turns each change of m_loading
 * or m_saves into a call of the busy indicator when the busy state flips.
 */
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
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcTextFiles, "lexorama.sources.text")

namespace {

// Windows-1252 at 0x80..0x9F; the five bytes Windows leaves undefined map to the same
// control code points, as its own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One UTF-16 unit per byte: bytes below 0x80 and from 0xA0 up keep their value as code point, so
// 0x41 gives U+0041, while 0x80..0x9F go through the table at index u - 0x80.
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
    // Example: 100 bytes form 50 pairs; 45 zeros at odd offsets and none at even ones give 90 >=
    // 50 and 0 <= 45, so little-endian. At least half the pairs need a zero on one side, and the
    // other side at most an eighth as many.
    if (zeroOdd * 2 >= pairs && zeroEven * 8 <= zeroOdd)
        return sources::TextEncoding::Utf16LE;
    if (zeroEven * 2 >= pairs && zeroOdd * 8 <= zeroEven)
        return sources::TextEncoding::Utf16BE;
    return std::nullopt;
}

} // namespace

sources::DecodedText sources::decodeTextFileFormat(const QByteArray& bytes)
{
    // A mark decides alone: its two bytes are cut off, decoding errors are not checked, and the
    // format records the mark so a save writes it again.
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
    // UTF-16 text holds zero bytes in nearly every pair, so the zero test applies only to the
    // other encodings.
    const bool utf16 = decodedAs.encoding == TextEncoding::Utf16LE || decodedAs.encoding == TextEncoding::Utf16BE;
    return !utf16 && bytes.contains('\0');
}

QString sources::textFromFileText(QString&& fileText)
{
    // Without a lone CR the lines are already as the box takes them: only the last one may
    // still want its CR LF, and the text need not be copied.
    const QStringView view(fileText);
    // A CR at the very end counts as lone too. Example: a\r\nb has no lone CR and becomes
    // a\r\nb\r\n in the same string; a\rb goes to the copying overload.
    for (qsizetype cr = view.indexOf(u'\r'); cr >= 0; cr = view.indexOf(u'\r', cr + 1)) {
        if (cr + 1 == view.size() || view[cr + 1] != u'\n')
            return textFromFileText(view);
    }
    if (!fileText.isEmpty() && !fileText.endsWith(u"\r\n"))
        fileText.append(u"\r\n");
    return std::move(fileText);
}

QString sources::textFromFileText(QStringView fileText)
{
    QString text;
    text.reserve(fileText.size() + fileText.size() / 16 + 2);
    qsizetype start = 0;
    const qsizetype size = fileText.size();
    // Example: x\ry\n becomes x\r\n then y\n\r\n, the lone LF staying inside its line; a trailing
    // CR ends the loop with start at the size, adding no empty line.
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
        // Each LF ends a piece: one preceded by CR is written as the CR already copied plus LF, a
        // bare one as CR LF; lone CRs pass unchanged.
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
        // Windows-1252 falls through to UTF-8; the decoder never records a mark for it, so none is
        // written.
        break;
    }
    QByteArray bytes = out.toUtf8();
    if (format.byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF", 3);
    return bytes;
}

sources::TextIdentity sources::textIdentity(QStringView text)
{
    // Hashed as the box would give it back, a piece at a time: no second copy of a long text.
    constexpr qsizetype kPiece = 32 * 1024;
    // Normalised units are gathered in a fixed 32K buffer and hashed whenever it fills, so memory
    // stays the same however long the text is.
    std::vector<char16_t> piece(kPiece);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    TextIdentity identity;
    qsizetype used = 0;
    const auto flush = [&] {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(piece.data()), used * qsizetype(sizeof(char16_t))));
        identity.length += used;
        used = 0;
    };
    bool afterCr = false;
    for (const QChar ch : text) {
        char16_t c = ch.unicode();
        // An LF right after a CR is dropped, so CR LF counts once: a\r\nb and a\nb both give
        // length 3 and the same hash.
        if (c == u'\n' && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = c == u'\r';
        // Every other break kind becomes LF and a no-break space a blank, so these differences do
        // not change the identity.
        if (c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1)
            c = u'\n';
        else if (c == 0xA0)
            c = u' ';
        piece[std::size_t(used++)] = c;
        if (used == kPiece)
            flush();
    }
    flush();
    identity.hash = hash.result();
    return identity;
}

sources::LoadedTextFile sources::loadTextFile(const QString& path, const std::function<bool()>& canceled)
{
    const auto stop = [&] { return canceled && canceled(); };
    LoadedTextFile loaded;
    // Cancellation is checked before each costly step; once it says yes, the partly filled result
    // is returned as it stands.
    if (stop())
        return loaded;
    platform::FileRead read = platform::readRegularFile(path, kMaxTextFileBytes);
    loaded.status = read.status;
    loaded.error = read.error;
    if (read.status != platform::FileRead::Status::Ok || stop())
        return loaded;
    DecodedText decoded = decodeTextFileFormat(read.bytes);
    loaded.format = decoded.format;
    if (isBinary(read.bytes, decoded.format)) {
        loaded.notText = true;
        return loaded;
    }
    if (stop())
        return loaded;
    loaded.text = textFromFileText(std::move(decoded.text));
    if (stop())
        return loaded;
    loaded.identity = textIdentity(loaded.text);
    // The raw bytes are kept so an unedited text can be saved byte for byte.
    loaded.bytes = std::move(read.bytes);
    return loaded;
}

QString sources::dialogFolder(const QString& programDir)
{
    const QFileInfo folder(programDir);
    // A folder the user cannot write leads to Documents, or to the home folder when Documents is
    // no folder.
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
    // One thread runs loads and writes one after another, in the order they were started.
    m_pool.setMaxThreadCount(1);
    QObject::connect(&m_watcher, &QFutureWatcherBase::finished, &m_watcher, [this] { opened(); });
}

TextFiles::~TextFiles()
{
    // The cancel makes a running load skip its remaining steps; waitForDone also lets queued
    // writes finish before the members go.
    m_load.cancel();
    m_pool.waitForDone();
}

void TextFiles::tell(language::FileMessage message, const QString& path, const QString& reason)
{
    QString text = language::fileMessage(message, m_state.languageIndex);
    // The placeholders differ by message: OneFileOnly takes the count passed as path, TooLarge the
    // path and the limit in MiB (64), the rest the path and the reason.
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
    // A file chosen while another is being read replaces it: the earlier one gives up.
    m_load.cancel();
    // Taken after the cancel but before m_loading changes, so the indicator fires only when
    // nothing was running before.
    const bool wasBusy = isBusy();
    m_loading = path;
    setBusy(wasBusy);
    auto promise = std::make_shared<QPromise<sources::LoadedTextFile>>();
    m_load = promise->future();
    promise->start();
    // The task holds its own copy of the shared promise, so the promise outlives openPath; the
    // cancel callback asks that promise.
    m_pool.start([promise, path] {
        promise->addResult(sources::loadTextFile(path, [&] { return promise->isCanceled(); }));
        promise->finish();
    });
    m_watcher.setFuture(m_load);
}

void TextFiles::opened()
{
    // A finish of a load that was replaced since may still come.
    if (!m_loading || !m_load.isFinished())
        return;
    // The path is copied before m_loading is reset; the reset lets setBusy(true) report idle when
    // no save is running.
    const QString path = *m_loading;
    m_loading.reset();
    setBusy(true);
    // A canceled or resultless load ends silently, leaving the box untouched.
    if (m_load.isCanceled() || m_load.resultCount() == 0) {
        m_load = {};
        return;
    }
    sources::LoadedTextFile loaded = m_load.takeResult();
    m_load = {};
    switch (loaded.status) {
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
        qCInfo(lcTextFiles) << "cannot read" << path << loaded.error;
        tell(language::FileMessage::CannotRead, path, loaded.error);
        return;
    }
    if (loaded.notText) {
        qCInfo(lcTextFiles) << "not text:" << path;
        tell(language::FileMessage::NotText, path);
        return;
    }
    sources::replaceSpeakText(m_view, m_reading, loaded.text);
    // The box holds the text now: no second copy here.
    loaded.text = QString();
    // Replaced only by a successful open; a refused file leaves the earlier record in place.
    m_opened = Opened{std::move(loaded.bytes), loaded.format, loaded.identity};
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
    const bool wasBusy = isBusy();
    ++m_saves;
    setBusy(wasBusy);
    // The system's reason when the write failed.
    using Failure = std::optional<QString>;
    auto promise = std::make_shared<QPromise<Failure>>();
    // Parented to m_writes, so a watcher still waiting is destroyed with this object; after its
    // finish it deletes itself.
    auto* watcher = new QFutureWatcher<Failure>(&m_writes);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher, path = chosen.path] {
        watcher->deleteLater();
        const Failure failure = watcher->future().resultCount() > 0 ? watcher->future().result() : Failure{};
        const bool wasBusy = isBusy();
        --m_saves;
        setBusy(wasBusy);
        if (failure) {
            qCWarning(lcTextFiles) << "cannot save" << path << *failure;
            tell(language::FileMessage::CannotSave, path, *failure);
        }
    });
    watcher->setFuture(promise->future());
    promise->start();
    // The copies of m_opened and the box text are taken now: edits after this call do not reach
    // the file.
    m_pool.start([promise, opened = m_opened, text = m_view.text(), path = chosen.path] {
        QByteArray bytes;
        // Equal identity writes the opened bytes; otherwise the text is encoded in the opened
        // format, or as UTF-8 without a mark when nothing was opened.
        if (opened && sources::textIdentity(text) == opened->identity)
            bytes = opened->bytes;
        else
            bytes = sources::textFileBytes(text, opened ? opened->format : sources::TextFormat{});
        // Written beside the target and moved over it at the end.
        QSaveFile file(path);
        // Each step must succeed; a failed write skips commit, so the target stays as it was, and
        // the file's error string becomes the failure.
        const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        promise->addResult(saved ? Failure{} : Failure{file.errorString()});
        promise->finish();
    });
}

void TextFiles::setBusy(bool wasBusy)
{
    // Example: a save starting while a file loads has wasBusy true and isBusy true, so no call;
    // the indicator hears only changes.
    if (m_busy && wasBusy != isBusy())
        m_busy(isBusy());
}
