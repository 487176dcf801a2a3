/*
 * Turns text into the form the text box gives back, and splits long lines into pieces for loading.
 * firstChange finds where rewriting must begin. boxText returns the input untouched when that is
 * its end, and otherwise lets appendBoxText copy unchanged runs whole and rewrite each changed
 * character. pieceEnd picks where each piece of a line stops.
 */
#include "app/text_box_text.h"

#include <algorithm>

namespace textbox {

namespace {

// A LF is kept as it is, so it is not listed.
bool changes(char16_t c)
{
    return c == u'\r' || c == 0xA0 || c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// The first character boxText changes, or the size.
qsizetype firstChange(QStringView text)
{
    const qsizetype n = text.size();
    const char16_t* data = text.utf16();
    // Most texts have none: scanned in blocks without an early exit, which the compiler vectorises.
    qsizetype first = 0;
    // Only whole 4096-character blocks are scanned this way; find_if then searches from the first
    // block with a hit, or from the tail shorter than a block, and gives the exact position.
    for (; first + 4096 <= n; first += 4096) {
        unsigned any = 0;
        for (int i = 0; i < 4096; ++i) {
            const unsigned c = data[first + i];
            // Clearing the low bit folds two pairs into one test each: 0x2028 and 0x2029 both give
            // 0x2028, and 0xFDD0 and 0xFDD1 both give 0xFDD0.
            any |= unsigned(c == u'\r') | unsigned(c == 0xA0) | unsigned((c & ~1u) == 0x2028)
                   | unsigned((c & ~1u) == 0xFDD0);
        }
        if (any)
            break;
    }
    return std::find_if(data + first, data + n, changes) - data;
}

} // namespace

bool isLineBreak(QChar ch)
{
    const char16_t c = ch.unicode();
    // Below 0x2028 only LF and CR are breaks; from there, anything up to 0x2029 is one of the two
    // separators.
    if (c < 0x2028)
        return c == u'\n' || c == u'\r';
    return c <= 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

void appendBoxText(QString& out, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t* data = text.utf16();
    qsizetype i = firstChange(text);
    out.append(text.left(i));
    while (i < n) {
        const char16_t c = data[i];
        // A CR LF pair yields one "\n" and consumes both characters, so "a\r\nb" becomes "a\nb"; a
        // lone CR or a separator yields "\n", a no-break space a blank.
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            out.append(u'\n'), i += 2;
        else
            out.append(c == 0xA0 ? u' ' : u'\n'), ++i;
        // Runs between changes go in whole: a CR LF text changes every line.
        const qsizetype next = std::find_if(data + i, data + n, changes) - data;
        out.append(text.mid(i, next - i));
        i = next;
    }
}

QString boxText(const QString& text)
{
    if (firstChange(text) == text.size())
        return text;
    QString out;
    out.reserve(text.size());
    appendBoxText(out, text);
    return out;
}

int pieceEnd(QStringView text, int start, int maxPiece)
{
    const int n = int(text.size());
    // The scan reaches one past maxPiece, so a break exactly at start + maxPiece ends the piece
    // there rather than a soft break.
    const int limit = std::min(n, start + maxPiece + 1);
    for (int i = start; i < limit; ++i) {
        if (isLineBreak(text[i]))
            return i;
    }
    if (n - start <= maxPiece)
        return n;
    int cut = start + maxPiece;
    // Searches back only to the middle of the piece, so a soft-broken piece is at least half of
    // maxPiece long: with start 0 and maxPiece 4096, a last blank at 3000 cuts at 3001, while a
    // last blank at 1000 leaves the cut at 4096.
    for (int i = cut - 1; i >= start + maxPiece / 2; --i) {
        if (text[i] == u' ' || text[i] == u'\t') {
            cut = i + 1;
            break;
        }
    }
    // text[cut] exists because more than maxPiece characters remain; stepping back one moves the
    // high surrogate into the next piece with its low half.
    if (text[cut].isLowSurrogate() && text[cut - 1].isHighSurrogate())
        --cut;
    return cut;
}

} // namespace textbox
