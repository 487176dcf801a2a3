#include "sources/clipboard_reading.h"

#include "platform/clipboard.h"
#include "sources/text_box.h"

ClipboardReading::ClipboardReading(FormContext& context, ReadingCommands& reading)
    : m_ctx(context)
    , m_reading(reading)
{
}

ClipboardReading::~ClipboardReading() = default;

void ClipboardReading::readAloud()
{
    const QString text = m_ctx.clipboard.text().left(kMaxClipboardChars);
    if (text.isEmpty())
        return;
    if (AgentCharacter* c = m_ctx.current)
        c->speak(m_reading.buildSpeechText(text));
}

void ClipboardReading::paste()
{
    // Emptied first, then filled: the box's change handling sees both changes.
    sources::replaceSpeakText(m_ctx, m_reading, QString());
    sources::replaceSpeakText(m_ctx, m_reading, m_ctx.clipboard.text());
}

void ClipboardReading::installWatch()
{
    if (m_watch)
        return;
    m_watch = std::make_unique<QObject>();
    QObject::connect(&m_ctx.clipboard, &Clipboard::changed, m_watch.get(), [this] { clipboardChanged(); });
}

void ClipboardReading::removeWatch()
{
    m_watch.reset();
}

void ClipboardReading::clipboardChanged()
{
    if (m_speakAlways && m_ctx.clipboard.hasText() && !m_ctx.clipboard.isSecret())
        readAloud();
}
