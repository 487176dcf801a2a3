#pragma once

#include <QByteArray>
#include <QFutureWatcher>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QThreadPool>
#include "language/file_messages.h"
#include "platform/regular_file.h"

#include <functional>
#include <optional>

class Dialogs;
class MainView;
class ReadingCommands;
struct ProgramState;

namespace sources {

// A larger text file is refused: the text box is no place for it.
constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// How a text file was written, so that a save can write it the same way.
struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
};

struct DecodedText {
    QString text;
    TextFormat format;
};

// The bytes of a text file as text: UTF-16 when the file starts with its byte order mark
// or, without one, when its zero bytes fall on one side of the byte pairs as plain-letter
// UTF-16 has them; otherwise UTF-8 (a byte order mark is dropped), and Windows-1252 for
// bytes that are no valid UTF-8, as older files written on Windows are.
DecodedText decodeTextFileFormat(const QByteArray& bytes);
inline QString decodeTextFile(const QByteArray& bytes)
{
    return decodeTextFileFormat(bytes).text;
}

// Bytes no text file has: a zero byte outside UTF-16 (a program, a picture, an archive).
bool isBinary(const QByteArray& bytes, TextFormat decodedAs);

// The text box's text for a file's text: every line followed by CR LF, the last one too.
// A line ends at CR LF or at a lone CR; a lone LF stays inside its line. Linear time.
QString textFromFileText(QStringView fileText);
// The same, taking over the file's text: the text box's text is made in it where it can be.
QString textFromFileText(QString&& fileText);

// The bytes a save writes: the text followed by CR LF, in UTF-8 unless a format says
// otherwise (Windows-1252 files are written back as UTF-8, which holds every character).
// A line break of the text box that is a bare LF is written as CR LF.
QByteArray textFileBytes(QStringView text, TextFormat format = {});

// A text as the text box holds it: the box keeps no difference between the kinds of line
// break (CR LF, a lone CR or LF, the Unicode line and paragraph separators) nor between a
// no-break space and a blank, so neither does this. Equal for a text given to the box and
// the text the box gives back as long as nobody edited it.
struct TextIdentity {
    qsizetype length = 0;
    QByteArray hash;
    bool operator==(const TextIdentity&) const = default;
};
TextIdentity textIdentity(QStringView text);

// A text file read for the text box, with what a save needs to write it back as it was.
struct LoadedTextFile {
    platform::FileRead::Status status = platform::FileRead::Status::Failed;
    QString error;          // the system's reason when the file could not be read
    bool notText = false;   // read, but bytes no text file has
    QByteArray bytes;
    TextFormat format;
    QString text;           // for the text box
    TextIdentity identity;  // of text
};

// Reads, decodes and applies the line rules: all the work of an open that is not the text
// box's, so it can run away from the window. `canceled` is asked between the steps: when it
// says yes the rest is skipped and the result is of no use.
LoadedTextFile loadTextFile(const QString& path, const std::function<bool()>& canceled = {});

// Where the file dialogs start: the program's folder, unless the user cannot write there
// (an installed program), then the user's documents folder.
QString dialogFolder(const QString& programDir);

} // namespace sources

// The Text menu: open a text file into the text box, save the text box into a file.
// Owned by the form; remembers the file name chosen last for both.
class TextFiles
{
public:
    TextFiles(MainView& view, ProgramState& state, Dialogs& dialogs, ReadingCommands& reading);
    // Waits for a file still being read.
    ~TextFiles();

    // Cancel does nothing. The file is read first, away from the window, which goes on
    // meanwhile: the box takes its text only when the whole file could be read, and otherwise
    // keeps its own while the user is told why. A file chosen while another is still being
    // read takes its place: only the last one chosen comes into the box.
    void open();
    // A file from outside the menu (dropped on the window, named at the start or handed on
    // by a second start) opens as one chosen in Open's dialog. Several files are refused.
    void openFromOutside(const QStringList& paths);
    // Asks before replacing an existing file. The file is replaced as a whole or not at
    // all: a failed write leaves an existing file as it was, and the user is told.
    // A text left as it was opened is written back byte for byte; an edited one in the
    // opened file's encoding. The text as it is at the save is written away from the window;
    // a file opened after it is read after the write.
    void save();

    // True from an open until its file is in the box or refused.
    bool isOpening() const { return m_loading.has_value(); }
    // True while a file is read or written.
    bool isBusy() const { return isOpening() || m_saves > 0; }
    // Told true when a file starts being read or written and false when no more is, to show
    // the user that work goes on.
    void setBusyIndicator(std::function<void(bool busy)> indicator) { m_busy = std::move(indicator); }

private:
    void openPath(const QString& path);
    void opened();
    void setBusy(bool wasBusy);
    void tell(language::FileMessage message, const QString& path, const QString& reason = {});

    struct Opened {
        QByteArray bytes;
        sources::TextFormat format;
        // Of the box's text right after the open, to see whether it was edited since.
        sources::TextIdentity identity;
    };

    MainView& m_view;
    ProgramState& m_state;
    Dialogs& m_dialogs;
    ReadingCommands& m_reading;
    QString m_fileName;
    std::optional<Opened> m_opened;
    std::function<void(bool)> m_busy;
    int m_saves = 0;  // writes not yet done
    // Context of the writes' watchers: they end with this.
    QObject m_writes;
    // The path being read, while one is.
    std::optional<QString> m_loading;
    QFuture<sources::LoadedTextFile> m_load;
    QFutureWatcher<sources::LoadedTextFile> m_watcher;
    // One reader and writer, in the order of the user's choices: a file chosen meanwhile waits
    // for the one before to give up.
    QThreadPool m_pool;
};
