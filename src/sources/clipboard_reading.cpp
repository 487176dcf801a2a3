/*
 * Speaks or pastes the clipboard's text and, while a watch is installed, reacts to each clipboard
 * change. The watch is a bare QObject used as the connection's context, so resetting it ends the
 * connection and a later installWatch can connect again.
 */
#include "sources/clipboard_reading.h"

#include "platform/agent.h"
#include "platform/clipboard.h"
#include "sources/text_box.h"
#include "view/program_state.h"

ClipboardReading::ClipboardReading(MainView& view, ProgramState& state, Clipboard& clipboard, ReadingCommands& reading)
    : m_view(view)
    , m_state(state)
    , m_clipboard(clipboard)
    , m_reading(reading)
{
}

ClipboardReading::~ClipboardReading() = default;

void ClipboardReading::readAloud()
{
    // Cut before the empty check, so at most the first 31000 UTF-16 units are ever spoken.
    const QString text = m_clipboard.text().left(kMaxClipboardChars);
    if (text.isEmpty())
        return;
    if (AgentCharacter* c = m_state.character)
        c->speak(m_reading.buildSpeechText(text));
}

void ClipboardReading::paste()
{
    // Emptied first, then filled: the box's change handling sees both changes.
    sources::replaceSpeakText(m_view, m_reading, QString());
    sources::replaceSpeakText(m_view, m_reading, m_clipboard.text());
}

void ClipboardReading::installWatch()
{
    if (m_watch)
        return;
    // m_watch doubles as the flag tested above, so a second install adds no second connection.
    m_watch = std::make_unique<QObject>();
    QObject::connect(&m_clipboard, &Clipboard::changed, m_watch.get(), [this] { clipboardChanged(); });
}

void ClipboardReading::removeWatch()
{
    m_watch.reset();
}

void ClipboardReading::clipboardChanged()
{
    if (m_speakAlways && m_clipboard.hasText() && !m_clipboard.isSecret())
        readAloud();
}
