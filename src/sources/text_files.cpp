#include "sources/text_files.h"

#include "app/form_context.h"
#include "platform/dialogs.h"
#include "sources/text_box.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringDecoder>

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

} // namespace

QString sources::decodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return utf16(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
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

QByteArray sources::textFileBytes(QStringView text)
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
    return out.toUtf8();
}

TextFiles::TextFiles(FormContext& context, ReadingCommands& reading)
    : m_ctx(context)
    , m_reading(reading)
{
}

void TextFiles::open()
{
    const Dialogs::FileResult chosen =
        m_ctx.dialogs.openFile({m_ctx.state.programDir, kTextFilter, 1, m_fileName});
    if (chosen.outcome != Dialogs::Outcome::Chosen)
        return;
    m_fileName = chosen.path;
    sources::replaceSpeakText(m_ctx, m_reading, QString());
    QFile file(chosen.path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcTextFiles) << "cannot open" << chosen.path << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCInfo(lcTextFiles) << "cannot read" << chosen.path << file.errorString();
        return;
    }
    sources::replaceSpeakText(m_ctx, m_reading, sources::textFromFileText(sources::decodeTextFile(bytes)));
}

void TextFiles::save()
{
    const Dialogs::FileResult chosen =
        m_ctx.dialogs.saveFile({m_ctx.state.programDir, kTextFilter, 1, m_fileName});
    if (chosen.outcome != Dialogs::Outcome::Chosen)
        return;
    m_fileName = chosen.path;
    if (QFileInfo(chosen.path).isFile() && !m_ctx.dialogs.askYesNo(m_ctx.state.overwritePrompt))
        return;
    // Written beside the target and moved over it at the end.
    QSaveFile file(chosen.path);
    const QByteArray bytes = sources::textFileBytes(m_ctx.view.text());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qCInfo(lcTextFiles) << "cannot save" << chosen.path << file.errorString();
}
