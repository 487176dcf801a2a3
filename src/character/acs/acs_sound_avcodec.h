#pragma once

// The libavcodec half of the sound decoder (acs_sound.h). FFmpeg's headers stay inside
// acs_sound_avcodec.cpp; codecs are named by their AVCodecID as a plain int.

#include "character/acs/acs_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace acs::detail {

// The fields of a WAVE 'fmt ' chunk a decoder needs.
struct WavFormat {
    std::uint16_t tag = 0;  // the sub-format's for WAVE_FORMAT_EXTENSIBLE
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::span<const std::uint8_t> codecData;  // what follows the common fields
};

bool avcodecDecodes(int codecId);

// Decodes a data chunk; nullopt and *error when the header does not suit the codec or
// nothing decodes. Stops with an error past maxSamples (interleaved) samples.
std::optional<Pcm> decodeWithAvcodec(int codecId, const WavFormat& format, std::span<const std::uint8_t> data,
                                     std::size_t maxSamples, std::string* error);

}  // namespace acs::detail
