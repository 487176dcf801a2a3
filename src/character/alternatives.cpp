/*
 * Splits a speech request into its run of leading "\name=number\" tags and the words after them,
 * then keeps one "|"-separated alternative of those words, chosen at random. tagLength measures
 * one tag, splitLeadingTags adds tags up until one fails to parse, and chooseAlternative splits
 * only the words, so a "|" inside a leading tag is never a split point.
 */
#include "character/alternatives.h"

#include "character/random_source.h"

#include <QStringList>

namespace {

// Length of one "\name=decimal\" tag at pos, or 0.
qsizetype tagLength(const QString& text, qsizetype pos)
{
    // A tag needs ASCII letters, "=", an optional sign, at least one digit and a closing
    // backslash; for "\vol=-5\hi" this returns 8, and "\vol=\" returns 0.
    if (pos >= text.size() || text[pos] != u'\\')
        return 0;
    qsizetype i = pos + 1;
    const qsizetype nameStart = i;
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128)
        ++i;
    if (i == nameStart || i >= text.size() || text[i] != u'=')
        return 0;
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    if (i == digitsStart || i >= text.size() || text[i] != u'\\')
        return 0;
    return i + 1 - pos;
}

}  // namespace

SpeechRequestText splitLeadingTags(const QString& text)
{
    qsizetype pos = 0;
    while (const qsizetype n = tagLength(text, pos))
        pos += n;
    return {text.left(pos), text.mid(pos)};
}

SpeechRequestText chooseAlternative(const QString& text, RandomSource& random)
{
    SpeechRequestText result = splitLeadingTags(text);
    if (!result.words.contains(u'|'))
        return result;
    const QStringList pieces = result.words.split(u'|');
    const int pick = random.below(int(pieces.size()));
    // qBound keeps the index inside the piece list whatever below() returns.
    result.words = pieces.at(qBound(0, pick, int(pieces.size()) - 1)).trimmed();
    return result;
}
