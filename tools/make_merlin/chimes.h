#pragma once

#include <cstdint>
#include <vector>

// Merlin's sound effects, synthesised: complete RIFF WAVE files (16-bit mono PCM).
std::vector<std::uint8_t> appearChime();   // a soft rising bell arpeggio
std::vector<std::uint8_t> vanishChime();   // the same, falling
std::vector<std::uint8_t> magicSparkle();  // a quick shimmer of high bells
std::vector<std::uint8_t> softPop();       // a small pop for things appearing from nowhere
