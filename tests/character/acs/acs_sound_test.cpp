// Frame sounds in the formats characters carry, from samples made with FFmpeg's
// encoders (sounds/make-sounds.sh), and headers that lie.

#include "acs_fixtures.h"
#include "character/acs/acs_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

std::vector<std::uint8_t> sample(const std::string& name)
{
    // Samples are read from the source tree, not the fixtures folder; an empty result is reported
    // with the file's name.
    std::vector<std::uint8_t> wav = acs::test::fileBytes(std::string(LEXORAMA_SOURCE_DIR) + "/tests/character/acs/sounds/" + name);
    EXPECT_FALSE(wav.empty()) << name;
    return wav;
}

// Offset of a chunk's size field.
std::size_t chunkSizeAt(const std::vector<std::uint8_t>& wav, const char* id)
{
    // Chunks start after the 12-byte RIFF header, and each has an 8-byte id and size header with
    // its body padded to an even length. A chunk of size 7, for example, puts the next one at pos
    // + 16.
    for (std::size_t pos = 12; pos + 8 <= wav.size();) {
        // The top byte is widened before its shift so the shift does not run into the sign bit of
        // int.
        const std::uint32_t size = wav[pos + 4] | (wav[pos + 5] << 8) | (wav[pos + 6] << 16) | (std::uint32_t(wav[pos + 7]) << 24);
        if (std::memcmp(&wav[pos], id, 4) == 0)
            return pos + 4;
        pos += 8 + size + (size & 1);
    }
    // A missing chunk records a failure and returns 0, so callers then write into the RIFF header
    // instead.
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

// Writes v little-endian over four existing bytes; the vector does not grow.
void put32(std::vector<std::uint8_t>& wav, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        wav[at + i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t get32(const std::vector<std::uint8_t>& wav, std::size_t at)
{
    return wav[at] | (wav[at + 1] << 8) | (wav[at + 2] << 16) | (std::uint32_t(wav[at + 3]) << 24);
}

// In a 'fmt ' body the format tag, channels, sample rate and byte rate take the first 12 bytes, so
// the block alignment is the 16-bit field at 12.
constexpr std::size_t kFmtBlockAlign = 12;  // offsets inside the 'fmt ' chunk body

double rms(const std::vector<std::int16_t>& s)
{
    double sum = 0;
    for (std::int16_t v : s)
        sum += double(v) * v;
    // Root mean square of the samples, 0 for none, so silence cannot pass as a tone.
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

TEST(AcsSound, ChoosesTheLibraryByFormatTag)
{
    struct Case {
        std::uint16_t tag;
        acs::SoundDecoder decoder;
        const char* name;
    };
    using D = acs::SoundDecoder;
    const Case cases[] = {
        {0x0001, D::Sndfile, "PCM"},
        {0x0002, D::Sndfile, "Microsoft ADPCM"},
        {0x0011, D::Sndfile, "IMA ADPCM"},
        {0x0022, D::Avcodec, "DSP Group Truespeech"},
        {0x0031, D::Avcodec, "GSM 6.10"},
        {0x0050, D::Avcodec, "MPEG"},
        {0x0055, D::Avcodec, "MPEG Layer 3"},
        {0x0130, D::Avcodec, "ACELP.net"},
        {0x0070, D::None, "Lernout & Hauspie CELP"},
        {0x1234, D::None, "unknown format"},
    };
    // Both the decoder choice and the exact display name depend only on the tag; names are checked
    // because error messages quote them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const acs::WavCodec codec = acs::wavCodec(c.tag);
        EXPECT_EQ(codec.decoder, c.decoder);
        EXPECT_EQ(codec.name, c.name);
    }
    // wavFormatTag reads the tag from a whole file, so the same mapping applies to real samples.
    EXPECT_EQ(acs::wavFormatTag(sample("mp3.wav")), 0x0055);
}

TEST(AcsSound, DecodesCompressedSoundsAtTheirDecodedLength)
{
    struct Case {
        const char* file;
        int rate;
        double seconds;
        std::function<void(std::vector<std::uint8_t>&)> change;
    };
    auto shiftFact = [](int delta) {
        return [delta](std::vector<std::uint8_t>& wav) {
            // The 'fact' body begins with the frame count; the size field's offset plus 4 reaches
            // it.
            const std::size_t at = chunkSizeAt(wav, "fact") + 4;
            // Goes through int so a negative delta lowers the count instead of wrapping.
            put32(wav, at, std::uint32_t(int(get32(wav, at)) + delta));
        };
    };
    const Case cases[] = {
        {"mp3.wav", 16000, 0.6, {}},
        {"mp2.wav", 16000, 0.6, {}},
        {"gsm.wav", 8000, 0.6, {}},
        {"ms-adpcm.wav", 11025, 0.4, {}},
        {"ima-adpcm.wav", 11025, 0.4, {}},
        // The count in the 'fact' chunk is off by some hundred frames, as encoders' padding
        // leaves it: the sound is still good.
        {"mp3.wav", 16000, 0.6, shiftFact(+300)},
        {"mp3.wav", 16000, 0.6, shiftFact(-300)},
        {"ms-adpcm.wav", 11025, 0.4, shiftFact(+300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::uint8_t> wav = sample(c.file);
        if (c.change)
            c.change(wav);
        std::string error;
        const std::optional<acs::Pcm> pcm = acs::decodeWav(wav, &error);
        ASSERT_TRUE(pcm) << error;
        EXPECT_EQ(pcm->sampleRate, c.rate);
        EXPECT_EQ(pcm->channels, 1);
        // Encoder delay and the last codec block (up to 0.18 s for the ADPCMs) add a little.
        const double expected = c.rate * c.seconds;
        EXPECT_GT(double(pcm->samples.size()), expected * 0.9);
        EXPECT_LT(double(pcm->samples.size()), expected * 1.5);
        EXPECT_GT(rms(pcm->samples), 1000.0) << "a tone, not silence";
    }
}

TEST(AcsSound, RefusesHeadersThatLieAndNamesFormatsWithoutDecoder)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<void(std::vector<std::uint8_t>&)> change;
        const char* error;
    };
    // Makes the 'data' chunk claim more bytes than the file holds; even one byte too many must be
    // refused.
    auto growData = [](std::uint32_t by) {
        return [by](std::vector<std::uint8_t>& wav) {
            const std::size_t at = chunkSizeAt(wav, "data");
            put32(wav, at, get32(wav, at) + by);
        };
    };
    auto blockAlign = [](std::uint16_t value) {
        return [value](std::vector<std::uint8_t>& wav) {
            const std::size_t at = chunkSizeAt(wav, "fmt ") + 4 + kFmtBlockAlign;
            wav[at] = std::uint8_t(value);
            wav[at + 1] = std::uint8_t(value >> 8);
        };
    };
    // The format tag is the first field of the 'fmt ' body.
    auto tag = [](std::uint16_t value) {
        return [value](std::vector<std::uint8_t>& wav) {
            const std::size_t at = chunkSizeAt(wav, "fmt ") + 4;
            wav[at] = std::uint8_t(value);
            wav[at + 1] = std::uint8_t(value >> 8);
        };
    };
    const Case cases[] = {
        {"mp3 data chunk longer than the file", "mp3.wav", growData(1000), "claims"},
        {"pcm data chunk one byte too long", "ms-adpcm.wav", growData(1), "claims"},
        {"file cut in its data", "gsm.wav", [](auto& wav) { wav.resize(wav.size() - 100); }, "claims"},
        {"gsm block size beyond the codec's", "gsm.wav", blockAlign(1000), "GSM 6.10"},
        {"gsm block size of one byte", "gsm.wav", blockAlign(1), "GSM 6.10"},
        {"truespeech with a one-byte block", "gsm.wav", [&](auto& wav) { tag(0x0022)(wav), blockAlign(1)(wav); },
         "Truespeech"},
        {"acelp.net with a block larger than the data", "gsm.wav", [&](auto& wav) { tag(0x0130)(wav), blockAlign(60000)(wav); },
         "exceeds the data"},
        {"ms adpcm with a block size of 4", "ms-adpcm.wav", blockAlign(4), "sound"},
        {"no library decodes it", "lh-celp.wav", {}, "0x0070 (Lernout & Hauspie CELP) is not decoded"},
        {"unknown tag", "gsm.wav", tag(0x1234), "0x1234 (unknown format) is not decoded"},
        {"no fmt chunk", "gsm.wav", [](auto& wav) { std::memcpy(&wav[12], "junk", 4); }, "'fmt '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> wav = sample(c.file);
        if (c.change)
            c.change(wav);
        std::string error;
        const std::optional<acs::Pcm> pcm = acs::decodeWav(wav, &error);
        // gtest evaluates the streamed message only when the check fails, that is when pcm holds a
        // value, so dereferencing it there is sound.
        EXPECT_FALSE(pcm) << pcm->samples.size() << " samples";
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
