#pragma once

#include "animations.h"
#include "character/acs/acs_file.h"

// Draws every frame of Merlin's animations, quantises and de-duplicates the images,
// cuts the mouth overlays and assembles the complete character in memory. Throws
// std::runtime_error when a frame meant for speaking shows no mouth.
acs::Character buildMerlin();
