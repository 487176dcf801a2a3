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

// Where in `text` the sentence `step` sentences on from the one heard at shown position `at`
// starts; nothing after the last.
std::optional<int> stepFrom(const QString& text, int at, int step)
{
    const std::vector<int> starts = sentenceStarts(parseSpeechScript(text).shown);
    // The sentence being heard: the last one starting at or before it.
    const int current = int(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
    const int target = std::max(current + step, 0);
    if (target >= int(starts.size()))
        return std::nullopt;
    return offsetOfShown(text, starts[std::size_t(target)]);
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

bool hasAlternatives(const QString& text)
{
    return splitOutsideTags(parseSpeechTags(text).text, u'|').size() > 1;
}

std::optional<int> sentenceStep(const QString& text, int from, int heard, int step)
{
    // A text of "|" alternatives is said as one of them, chosen by chance: its sentences
    // are not those of the text.
    if (hasAlternatives(text))
        return std::nullopt;
    from = std::clamp(from, 0, int(text.size()));
    return stepFrom(text, shownLength(text.left(from)) + std::max(heard, 0), step);
}

std::optional<StepText> sentenceStepInAlternative(const QString& text, int heardAt, int step)
{
    // The alternatives follow the leading tags, each followed by one "|", as they are chosen.
    const int tags = parseSpeechTags(text).tagLength;
    int start = tags;
    for (const QString& piece : splitOutsideTags(text.mid(tags), u'|')) {
        const int end = start + int(piece.size());
        if (heardAt >= start && heardAt < end) {
            const std::optional<int> offset = stepFrom(piece, shownLength(piece.left(heardAt - start)), step);
            if (!offset)
                return std::nullopt;
            const int from = start + *offset;
            return StepText{text.left(tags) + text.mid(from, end - from), from - tags};
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace reading
