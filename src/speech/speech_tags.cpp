#include "speech/speech_tags.h"

#include <algorithm>

namespace {

// A value of a known tag: a whole number, optionally with a fraction that is rounded.
std::optional<int> parseNumber(QStringView value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number < 0 || number > 1e9)
        return std::nullopt;
    return int(number + 0.5);
}

void applyTag(QStringView body, SpeechTags& tags)
{
    const qsizetype eq = body.indexOf(u'=');
    if (eq <= 0)
        return;
    const QStringView name = body.left(eq);
    const std::optional<int> value = parseNumber(body.mid(eq + 1));
    if (!value)
        return;
    if (name.compare(u"vol", Qt::CaseInsensitive) == 0)
        tags.volume = value;
    else if (name.compare(u"pit", Qt::CaseInsensitive) == 0 && *value > 0)
        tags.pitchHz = value;
    else if (name.compare(u"spd", Qt::CaseInsensitive) == 0 && *value > 0)
        tags.wordsPerMinute = value;
}

} // namespace

TaggedText parseSpeechTags(const QString& taggedText)
{
    TaggedText result;
    const qsizetype n = taggedText.size();
    qsizetype pos = 0;  // end of the last tag
    qsizetype at = 0;
    while (true) {
        while (at < n && taggedText[at].isSpace())
            ++at;
        if (at >= n || taggedText[at] != u'\\')
            break;
        qsizetype end = at + 1;
        while (end < n && taggedText[end] != u'\\' && !taggedText[end].isSpace())
            ++end;
        if (end < n && taggedText[end] == u'\\') {
            applyTag(QStringView(taggedText).mid(at + 1, end - at - 1), result.tags);
            at = end + 1;
        } else {
            at = end;  // unterminated: dropped up to the blank
        }
        pos = at;
    }
    result.text = taggedText.mid(pos);
    result.tagLength = int(pos);
    return result;
}

double tagVolumeGain(int volume)
{
    return std::clamp(volume, 0, 65535) / 65535.0;
}
