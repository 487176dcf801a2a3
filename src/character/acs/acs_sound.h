#pragma once

// Decodes the RIFF WAVE sounds stored in characters (PCM, Microsoft ADPCM, ...) from
// memory through libsndfile's virtual I/O.

#include "character/acs/acs_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace acs {

std::optional<Pcm> decodeWav(std::span<const std::uint8_t> wav, std::string* error);

}  // namespace acs
