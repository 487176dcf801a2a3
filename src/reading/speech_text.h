#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace reading {

// Rounds to the nearest integer, halves to even, as stored slider values and screen
// positions are rounded.
int roundHalfEven(double value);

// The text handed to the character: bare when "Standard" is ticked, otherwise preceded by
// the volume, pitch and speed tags, each number as plain digits and unclamped (the engine
// clamps to its own range).
QString buildSpeechText(const QString& text, bool standard, std::int64_t volume, int pitch, int speed);

// Where a word heard in a speech text made by buildSpeechText lies in the text it was made
// from: `tagLength` characters of tags came first and the text holds `textLength`. The word
// is clipped to the text; nothing when none of it is there.
struct TextRange {
    int start = 0;
    int length = 0;
    bool operator==(const TextRange&) const = default;
};
std::optional<TextRange> wordInText(int position, int length, int tagLength, int textLength);

} // namespace reading
