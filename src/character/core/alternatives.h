#pragma once

#include "speech/speech_tags.h"

#include <QString>
#include <optional>

class RandomSource;

// The text a Speak request hands over: leading speech tags (\vol=..\ \pit=..\ \spd=..\),
// then the words, which may hold alternatives separated by "|" and more tags. The tags are
// read by the speech layer's parser, so engine and voice agree on the words.
struct SpeechRequestText {
    QString tags;  // the leading tags exactly as given
    QString words; // what is said and shown
    int wordsAt = 0; // where `words` begins in the request's text
};

// Splits the run of leading tags from the rest.
SpeechRequestText splitLeadingTags(const QString& text);

// Keeps the leading tags and exactly one "|" piece, chosen with equal chance and with
// the blanks around it trimmed (they change nothing that is heard). A "|" inside a tag
// separates nothing. A text without "|" keeps its words as they are.
SpeechRequestText chooseAlternative(const QString& text, RandomSource& random);

// Where a stretch of the shown text of `script`, the script of chosen.tags + chosen.words,
// lies in the request's text: through the tags taken out anywhere and the place of the
// chosen alternative. Nothing when the stretch is not in the shown text.
std::optional<TextSpan> placeInRequest(const SpeechRequestText& chosen, const SpeechScript& script, int position,
                                       int length);
