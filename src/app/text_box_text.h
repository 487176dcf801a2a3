#pragma once

#include <QString>

// How the text box holds a long text. Qt lays out each paragraph of its document as a whole,
// and that costs more than linear time: a megabyte on one line froze the window for most of a
// minute. So a line longer than a piece is held as several paragraphs joined by soft breaks,
// which the box never gives back.
namespace textbox {

// The longest piece of a line laid out at once: a keystroke in it relayouts it in a few ms.
inline constexpr int kMaxPiece = 4096;

// What the box gives back of a text (what QTextDocument::toPlainText makes of it): CR LF, a
// lone CR and Unicode line, paragraph and frame separators become "\n", no-break spaces become
// blanks. boxText returns the same string, unshared, when nothing changes.
QString boxText(const QString& text);
void appendBoxText(QString& out, QStringView text);

// Characters that end a line: "\n" and all that boxText turns into it.
bool isLineBreak(QChar c);

// The end of the piece of a text that starts at `start`: the line break that ends its line, the
// end of the text, or, for a line that goes on for more than maxPiece, the position of a soft
// break (the next piece starts there): after the last blank in the piece's second half if there
// is one, otherwise at maxPiece, and never between the halves of a surrogate pair.
int pieceEnd(QStringView text, int start, int maxPiece = kMaxPiece);

} // namespace textbox
