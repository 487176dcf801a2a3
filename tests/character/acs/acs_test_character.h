#pragma once

// Small characters built in memory, for tests and fuzz seeds.

#include "character/acs/acs_file.h"

#include <cstdint>
#include <vector>

namespace acs::test {

// 16-bit PCM mono RIFF WAVE of a few samples.
std::vector<std::uint8_t> makeWav(int sampleRate, const std::vector<std::int16_t>& samples);

// A 32 x 24 character with every kind of structure: voice, balloon, tray icon, two
// languages, states, images (one larger than the frame), a sound, mouth overlays,
// branches, exit branches and a return animation. Palette: 0 black, 1 red, 2 green,
// 3 the transparent magenta, 4 blue.
Character makeTestCharacter();

// The image as W x H rows of palette indexes written as text digits.
Image imageFromRows(const std::vector<const char*>& rows);

}  // namespace acs::test
