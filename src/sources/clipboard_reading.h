#pragma once

#include <QObject>
#include <memory>

class Clipboard;
class MainView;
class ReadingCommands;
struct ProgramState;

// The clipboard as a text source: the "Read clipboard" and "Insert" buttons, and automatic
// reading of every clipboard change while the user has switched it on. Owned by the form.
//
// Automatic reading skips content a password manager marked as secret: nobody asked for
// it to be spoken. The "Read clipboard" button does read it: pressing it is an explicit
// request for exactly that content.
class ClipboardReading
{
public:
    // Clipboard text beyond this many UTF-16 units is not read aloud.
    static constexpr int kMaxClipboardChars = 31000;

    ClipboardReading(MainView& view, ProgramState& state, Clipboard& clipboard, ReadingCommands& reading);
    ~ClipboardReading();

    // The character speaks the clipboard text, with the speech tags unless "Standard" is
    // ticked; queued behind whatever it is saying already. Empty text does nothing.
    void readAloud();
    // The text box holds exactly the clipboard text afterwards.
    void paste();

    // Off at every start; never stored.
    void setSpeakAlways(bool on) { m_speakAlways = on; }

    // From the end of the window's load until its unload, clipboard changes reach
    // clipboardChanged().
    void installWatch();
    void removeWatch();
    bool isWatching() const { return m_watch != nullptr; }
    void clipboardChanged();

private:
    MainView& m_view;
    ProgramState& m_state;
    Clipboard& m_clipboard;
    ReadingCommands& m_reading;
    bool m_speakAlways = false;
    // Context of the connection to the clipboard's change signal: the watch lives as long as it.
    std::unique_ptr<QObject> m_watch;
};
