#pragma once

// Decodes the RIFF WAVE sounds stored in characters, from memory. The format tag picks
// the library: libsndfile for PCM and the ADPCMs it knows, FFmpeg's libavcodec for the
// compressed formats found in the wild (MPEG Layer 3, GSM 6.10, Truespeech, ...).

#include "character/acs/acs_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace acs {

enum class SoundDecoder { None, Sndfile, Avcodec };

struct WavCodec {
    std::uint16_t tag = 0;
    std::string name;  // e.g. "MPEG Layer 3"; "unknown format" for tags we have no name for
    SoundDecoder decoder = SoundDecoder::None;
};

// The codec behind a WAVE format tag and the library that decodes it here (None when
// no library on this system does).
WavCodec wavCodec(std::uint16_t formatTag);

// The format tag of a RIFF WAVE file (for WAVE_FORMAT_EXTENSIBLE, that of its sub-format);
// nullopt when the file has no readable 'fmt ' chunk.
std::optional<std::uint16_t> wavFormatTag(std::span<const std::uint8_t> wav);

// A sound whose decoded length differs from the count in its header is kept at the
// decoded length; one whose data chunk claims more bytes than there are is refused.
std::optional<Pcm> decodeWav(std::span<const std::uint8_t> wav, std::string* error);

}  // namespace acs
