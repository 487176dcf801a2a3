#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Speech tags in a character's text: backslash, name, optionally "=" and values, backslash
// ("\vol=30000\Hello \Pau=500\\Emp\there"). Names are case-insensitive, values that hold
// blanks or "=" are quoted, "\\" stands for one backslash. Pure, shared by the speech layer
// and the character engine so that both agree on the text that is shown and spoken.
struct SpeechTags {
    std::optional<int> volume;  // 0..65535 is the normal range; larger is as loud as it gets
    std::optional<int> pitchHz;
    std::optional<int> wordsPerMinute;
};

struct TaggedText {
    SpeechTags tags;
    QString text;        // what remains after the leading tags
    int tagLength = 0;   // characters removed from the front
};

// Only the run of tags at the start: unknown, valueless or malformed tags are dropped
// silently; an unterminated tag runs to the next blank. Whitespace between two tags goes
// with them, the text after the last tag is kept as it is.
TaggedText parseSpeechTags(const QString& taggedText);

// Volume of a tag as a gain 0..1 (values beyond 65535 clamp to 1).
double tagVolumeGain(int volume);

enum class VoiceStyle { Normal, Monotone, Whisper };

// How the voice speaks at a point of the text; unset values are the voice's own.
struct VoiceSettings {
    std::optional<int> volume;
    std::optional<int> pitchHz;
    std::optional<int> wordsPerMinute;
    VoiceStyle style = VoiceStyle::Normal;
    bool operator==(const VoiceSettings&) const = default;
};

// One step of a tagged text, in the order it is heard.
struct SpeechStep {
    enum Kind { Say, Pause, Mark } kind = Say;
    QString spoken;          // Say: what the voice says
    VoiceSettings settings;  // Say
    bool stressed = false;   // Say: one word under \Emp\ (or a \Map\ entry)
    // Say: the stretch of the shown text it stands for. Unmapped steps say exactly that
    // stretch, so a word's position in `spoken` plus shownStart is its position shown;
    // a mapped step (\Map\, \Lst\) stands for the whole stretch, which may be empty.
    int shownStart = 0;
    int shownLength = 0;
    bool mapped = false;
    int value = 0;  // Pause: milliseconds; Mark: the bookmark's number
};

// A run of the shown text and the stretch of the tagged text it comes from: character for
// character when both are as long, otherwise (a \Map\ entry, "\\") the run stands for the whole stretch.
struct ShownSource {
    int shownStart = 0;
    int shownLength = 0;
    int sourceStart = 0;
    int sourceLength = 0;
};

// A stretch of a text: start and length.
struct TextSpan {
    int start = 0;
    int length = 0;
    bool operator==(const TextSpan&) const = default;
};

struct SpeechScript {
    QString shown;  // what the balloon shows: tags removed, \Map\ entries by their shown text
    std::vector<SpeechStep> steps;
    bool repeats = false;  // holds \Lst\, whatever the last text was
    std::vector<ShownSource> sources;  // in order, covering all of `shown`

    // Where the shown stretch lies in the tagged text, tags inside it included; nothing
    // when it is empty or outside the shown text.
    std::optional<TextSpan> sourceOf(int position, int length) const;

    // Nothing to hear: no word to say, no pause and no \Lst\.
    bool isSilent() const;
    // All that is said, without tags: what a later \Lst\ says again.
    QString spokenText() const;
};

// The longest pause a \Pau\ tag makes, and the longest text of a \Map\ entry or \Lst\.
constexpr int kMaxPauseMs = 10000;
constexpr int kMaxMappedLength = 2000;

// Reads the whole tag language anywhere in the text; `lastSpoken` is what \Lst\ repeats.
// Unknown, malformed and unterminated tags (the last running to the next blank) are
// dropped and never spoken; out-of-range values are clamped.
SpeechScript parseSpeechScript(const QString& taggedText, const QString& lastSpoken = {});

// The text split at every `separator` that stands outside a tag.
QStringList splitOutsideTags(const QString& taggedText, QChar separator);
