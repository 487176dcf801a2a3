#include "reading/sentence_steps.h"

#include "speech/speech_tags.h"

#include <algorithm>

namespace reading {

namespace {

bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'…';
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Closing quotes and brackets still belong to the sentence they end.
bool closes(QChar c)
{
    return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'»' || c == u'«' || c == u'“'
        || c == u'”' || c == u'’';
}

int shownLength(const QString& taggedText)
{
    return int(parseSpeechScript(taggedText).shown.size());
}

// The shortest start of `text` that shows at least `shown` characters.
int offsetOfShown(const QString& text, int shown)
{
    int low = 0;
    int high = int(text.size());
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (shownLength(text.left(mid)) >= shown)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

} // namespace

std::vector<int> sentenceStarts(const QString& shown)
{
    std::vector<int> starts;
    const int n = int(shown.size());
    bool atStart = true;
    for (int i = 0; i < n; ++i) {
        const QChar c = shown[i];
        if (atStart) {
            if (!c.isSpace()) {
                starts.push_back(i);
                atStart = false;
            }
            continue;
        }
        if (isLineBreak(c)) {
            atStart = true;
            continue;
        }
        if (!endsSentence(c))
            continue;
        int j = i + 1;
        while (j < n && (endsSentence(shown[j]) || closes(shown[j])))
            ++j;
        if (j == n || shown[j].isSpace()) {
            atStart = true;
            i = j - 1;
        }
    }
    return starts;
}

std::optional<int> sentenceStep(const QString& text, int from, int heard, int step)
{
    // A text of "|" alternatives is said as one of them, chosen by chance: its sentences
    // are not those of the text.
    if (splitOutsideTags(text, u'|').size() > 1)
        return std::nullopt;
    from = std::clamp(from, 0, int(text.size()));
    const std::vector<int> starts = sentenceStarts(parseSpeechScript(text).shown);
    if (starts.empty())
        return std::nullopt;
    const int at = shownLength(text.left(from)) + std::max(heard, 0);
    // The sentence being heard: the last one starting at or before it.
    const int current = int(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
    const int target = std::max(current + step, 0);
    if (target >= int(starts.size()))
        return std::nullopt;
    return offsetOfShown(text, starts[std::size_t(target)]);
}

} // namespace reading
