#include "character/core/alternatives.h"

#include "character/core/random_source.h"
#include "speech/speech_tags.h"

#include <QStringList>

SpeechRequestText splitLeadingTags(const QString& text)
{
    // The voice strips the same tags, so the words shown are the words it reports on.
    const TaggedText parsed = parseSpeechTags(text);
    return {text.left(parsed.tagLength), parsed.text};
}

SpeechRequestText chooseAlternative(const QString& text, RandomSource& random)
{
    SpeechRequestText result = splitLeadingTags(text);
    if (!result.words.contains(u'|'))
        return result;
    const QStringList pieces = splitOutsideTags(result.words, u'|');
    if (pieces.size() < 2)
        return result;
    const int pick = random.below(int(pieces.size()));
    result.words = pieces.at(qBound(0, pick, int(pieces.size()) - 1)).trimmed();
    return result;
}
