#pragma once

#include <QString>
#include <cstdint>

namespace reading {

// Rounds to the nearest integer, halves to even, as stored slider values and screen
// positions are rounded.
int roundHalfEven(double value);

// The text handed to the character: bare when "Standard" is ticked, otherwise preceded by
// the volume, pitch and speed tags, each number as plain digits and unclamped (the engine
// clamps to its own range).
QString buildSpeechText(const QString& text, bool standard, std::int64_t volume, int pitch, int speed);

} // namespace reading
