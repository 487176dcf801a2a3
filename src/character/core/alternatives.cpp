#include "character/core/alternatives.h"

#include "character/core/random_source.h"
#include "speech/speech_tags.h"

#include <QStringList>

SpeechRequestText splitLeadingTags(const QString& text)
{
    // The voice strips the same tags, so the words shown are the words it reports on.
    const TaggedText parsed = parseSpeechTags(text);
    return {text.left(parsed.tagLength), parsed.text, parsed.tagLength};
}

SpeechRequestText chooseAlternative(const QString& text, RandomSource& random)
{
    SpeechRequestText result = splitLeadingTags(text);
    if (!result.words.contains(u'|'))
        return result;
    const QStringList pieces = splitOutsideTags(result.words, u'|');
    if (pieces.size() < 2)
        return result;
    const int pick = qBound(0, random.below(int(pieces.size())), int(pieces.size()) - 1);
    // Each piece is followed by one "|".
    for (int i = 0; i < pick; ++i)
        result.wordsAt += int(pieces.at(i).size()) + 1;
    const QString& piece = pieces.at(pick);
    qsizetype lead = 0;
    while (lead < piece.size() && piece.at(lead).isSpace())
        ++lead;
    result.wordsAt += int(lead);
    result.words = piece.trimmed();
    return result;
}

std::optional<TextSpan> placeInRequest(const SpeechRequestText& chosen, const SpeechScript& script, int position,
                                       int length)
{
    const std::optional<TextSpan> source = script.sourceOf(position, length);
    if (!source)
        return std::nullopt;
    // The leading tags stand where they were; the words moved by the pieces before them.
    const int tags = int(chosen.tags.size());
    const int shift = chosen.wordsAt - tags;
    const int start = source->start < tags ? source->start : source->start + shift;
    const int end = source->start + source->length <= tags ? source->start + source->length
                                                           : source->start + source->length + shift;
    return TextSpan{start, end - start};
}
