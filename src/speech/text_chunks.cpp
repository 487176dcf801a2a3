#include "speech/text_chunks.h"

#include <algorithm>

namespace {

bool endsSentence(const QString& text, int i)
{
    const QChar c = text[i];
    if (c == u'\n')
        return true;
    if (c != u'.' && c != u'!' && c != u'?' && c != u';' && c != u':')
        return false;
    return i + 1 >= text.size() || text[i + 1].isSpace();
}

// A blank or clause end where a piece may end when no sentence end comes in time.
bool endsClause(const QString& text, int i)
{
    const QChar c = text[i];
    return c == u',' && (i + 1 >= text.size() || text[i + 1].isSpace());
}

} // namespace

std::vector<TextChunk> splitIntoChunks(const QString& text, int firstTarget, int target, int hardLimit)
{
    std::vector<TextChunk> chunks;
    const int n = int(text.size());
    int start = 0;
    while (start < n) {
        const bool first = chunks.empty();
        // The first piece is the first sentence (unless it is a tiny one like "Mr."), and
        // pieces grow from there: sound starts soon, and each piece is ready before the one
        // before it has been heard.
        const int want = first ? firstTarget / 4
                               : chunks.size() < 16 ? int(std::min<qint64>(target, qint64(firstTarget) << chunks.size()))
                                                    : target;
        // A long first sentence ends the first piece early, at a comma or a blank.
        const int limit = first ? 2 * firstTarget : hardLimit;
        int end = -1;  // exclusive
        if (n - start <= limit && n - start <= want + want / 2) {
            end = n;
        } else {
            int lastClause = -1;
            int lastBlank = -1;
            for (int i = start; i < n && i - start < limit; ++i) {
                if (endsSentence(text, i)) {
                    end = i + 1;
                    if (end - start >= want)
                        break;
                } else if (endsClause(text, i)) {
                    lastClause = i + 1;
                } else if (text[i].isSpace()) {
                    lastBlank = i + 1;
                }
            }
            const int enough = start + (first ? firstTarget / 2 : 1);
            if (end < 0)
                end = lastClause > enough ? lastClause : lastBlank > start ? lastBlank : std::min(n, start + limit);
        }
        if (end < n && text[end].isLowSurrogate())
            ++end;
        // Blanks after the end belong to this piece, so the next starts at a word.
        while (end < n && text[end].isSpace())
            ++end;
        chunks.push_back({start, end - start});
        start = end;
    }
    return chunks;
}

int afterFirstWords(const QString& text, int start, int length, int words)
{
    const int end = start + length;
    int i = start;
    for (int w = 0; w < words; ++w) {
        while (i < end && text[i].isSpace())
            ++i;
        while (i < end && !text[i].isSpace())
            ++i;
    }
    while (i < end && text[i].isSpace())
        ++i;
    // Only a word of its own after them is worth a piece: never split off trailing punctuation.
    int rest = i;
    while (rest < end && !text[rest].isLetterOrNumber())
        ++rest;
    return rest < end ? i : end;
}
