#pragma once

// Writes a Character as a Microsoft Agent 2.0 character file (*.acs) that reads back
// identical and that other Agent 2.0 readers accept.
//
// Images are compressed with the file format's own codec and get a region computed
// from their pixels; mouth overlay centres are recomputed from the closed-mouth image.
// Names in animation bodies, return animations and states are written upper case.
// The voice and balloon flag bits follow info.voice and info.balloon.
// Refuses (false + reason) a character with dangling references, more than 256
// palette entries or an image whose pixel count does not match its size.

#include "character/acs/acs_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace acs {

bool writeCharacter(const Character& character, std::vector<std::uint8_t>* out, std::string* error);
bool writeCharacterFile(const Character& character, const std::string& path, std::string* error);

}  // namespace acs
