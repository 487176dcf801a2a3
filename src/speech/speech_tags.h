#pragma once

#include <QString>
#include <optional>

// Leading speech tags of a character's text: backslash, name, optionally "=" and a value,
// backslash ("\vol=30000\\spd=150\Hello"). Pure, shared by the speech layer and the
// character engine so that both agree on the text that is shown and spoken.
struct SpeechTags {
    std::optional<int> volume;  // 0..65535 is the normal range; larger is as loud as it gets
    std::optional<int> pitchHz;
    std::optional<int> wordsPerMinute;
};

struct TaggedText {
    SpeechTags tags;
    QString text;        // what remains after the leading tags; word positions refer to it
    int tagLength = 0;   // characters removed from the front
};

// Names are case-insensitive. Unknown, valueless or malformed tags are dropped silently;
// an unterminated tag runs to the next blank. Whitespace between two tags goes with them,
// the text after the last tag is kept as it is.
TaggedText parseSpeechTags(const QString& taggedText);

// Volume of a tag as a gain 0..1 (values beyond 65535 clamp to 1).
double tagVolumeGain(int volume);
