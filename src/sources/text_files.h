#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

struct FormContext;
class ReadingCommands;

namespace sources {

// The bytes of a text file as text: UTF-8 (a byte order mark is dropped), UTF-16 when the
// file starts with its byte order mark, and Windows-1252 for bytes that are no valid
// UTF-8, as older files written on Windows are.
QString decodeTextFile(const QByteArray& bytes);

// The text box's text for a file's text: every line followed by CR LF, the last one too.
// A line ends at CR LF or at a lone CR; a lone LF stays inside its line. Linear time.
QString textFromFileText(QStringView fileText);

// The bytes a save writes: the text followed by CR LF, in UTF-8. A line break of the text
// box that is a bare LF is written as CR LF.
QByteArray textFileBytes(QStringView text);

} // namespace sources

// The Text menu: open a text file into the text box, save the text box into a file.
// Owned by the form; remembers the file name chosen last for both.
class TextFiles
{
public:
    TextFiles(FormContext& context, ReadingCommands& reading);

    // Cancel does nothing. Otherwise the box is emptied, then filled with the file's
    // text; a file that cannot be read leaves it empty.
    void open();
    // Asks before replacing an existing file. The file is replaced as a whole or not at
    // all: a failed write leaves an existing file as it was.
    void save();

private:
    FormContext& m_ctx;
    ReadingCommands& m_reading;
    QString m_fileName;
};
