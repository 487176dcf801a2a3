#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include "language/file_messages.h"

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

// The bytes a save writes: the text followed by CR LF, in UTF-8 unless a format says
// otherwise (Windows-1252 files are written back as UTF-8, which holds every character).
// A line break of the text box that is a bare LF is written as CR LF.
QByteArray textFileBytes(QStringView text, TextFormat format = {});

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

    // Cancel does nothing. The file is read first: the box takes its text only when the
    // whole file could be read, and otherwise keeps its own while the user is told why.
    void open();
    // A file from outside the menu (dropped on the window, named at the start or handed on
    // by a second start) opens as one chosen in Open's dialog. Several files are refused.
    void openFromOutside(const QStringList& paths);
    // Asks before replacing an existing file. The file is replaced as a whole or not at
    // all: a failed write leaves an existing file as it was, and the user is told.
    // A text left as it was opened is written back byte for byte; an edited one in the
    // opened file's encoding.
    void save();

private:
    void openPath(const QString& path);
    void tell(language::FileMessage message, const QString& path, const QString& reason = {});

    struct Opened {
        QByteArray bytes;
        sources::TextFormat format;
        // Of the box's text right after the open, to see whether it was edited since.
        qsizetype textLength = 0;
        QByteArray textHash;
    };

    MainView& m_view;
    ProgramState& m_state;
    Dialogs& m_dialogs;
    ReadingCommands& m_reading;
    QString m_fileName;
    std::optional<Opened> m_opened;
};
