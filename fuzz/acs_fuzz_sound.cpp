// Frame sounds alone: any bytes as a RIFF WAVE file, through libsndfile or libavcodec as
// the format tag chooses. Nothing may crash, read outside its buffer or leak.

#include "character/acs/acs_sound.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> wav(data, size);
    if (const std::optional<std::uint16_t> tag = acs::wavFormatTag(wav))
        acs::wavCodec(*tag);
    std::string error;
    const std::optional<acs::Pcm> pcm = acs::decodeWav(wav, &error);
    if (pcm && (pcm->channels < 1 || pcm->sampleRate < 1 || pcm->samples.size() % std::size_t(pcm->channels)))
        __builtin_trap();  // what decodes must be playable
    return 0;
}
