#include "character/acs/acs_sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace acs {

namespace {

struct SoundFileCloser {
    void operator()(SNDFILE* f) const noexcept { sf_close(f); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

struct MemoryFile {
    std::span<const std::uint8_t> data;
    sf_count_t pos = 0;
};

sf_count_t memLength(void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->data.size()); }

sf_count_t memSeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = f->pos;
    else if (whence == SEEK_END)
        base = sf_count_t(f->data.size());
    const sf_count_t target = base + offset;
    if (target < 0)
        return -1;
    f->pos = target;
    return f->pos;
}

sf_count_t memRead(void* ptr, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = sf_count_t(f->data.size());
    if (count <= 0 || f->pos >= size)
        return 0;
    const sf_count_t n = std::min(count, size - f->pos);
    std::memcpy(ptr, f->data.data() + f->pos, std::size_t(n));
    f->pos += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// A stored sound is a few seconds at most; this keeps a damaged header from asking
// for gigabytes.
constexpr sf_count_t kMaxSamples = 60 * 48000 * 2;

}  // namespace

std::optional<Pcm> decodeWav(std::span<const std::uint8_t> wav, std::string* error)
{
    auto fail = [error](std::string why) -> std::optional<Pcm> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    // Characters store RIFF WAVE only; anything else never reaches libsndfile's other
    // decoders (MP3, FLAC, ...), which a damaged file could otherwise wake.
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return fail("sound: not a RIFF WAVE file");
    MemoryFile file{wav, 0};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    SoundFile sf(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sf)
        return fail(std::string("sound: ") + sf_strerror(nullptr));
    if (info.channels <= 0 || info.samplerate <= 0)
        return fail("sound: no channels or sample rate");
    if (info.frames < 0 || info.frames > kMaxSamples / info.channels)
        return fail("sound: too long");

    Pcm pcm;
    pcm.sampleRate = info.samplerate;
    pcm.channels = info.channels;
    const std::size_t count = std::size_t(info.frames) * std::size_t(info.channels);
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    sf_count_t got = 0;
    if (subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) {
        // Integer reads of float data come back unscaled: convert ourselves.
        std::vector<float> samples(count);
        got = sf_readf_float(sf.get(), samples.data(), info.frames);
        pcm.samples.resize(std::size_t(std::max<sf_count_t>(got, 0)) * std::size_t(info.channels));
        for (std::size_t i = 0; i < pcm.samples.size(); ++i)
            pcm.samples[i] = std::int16_t(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    } else {
        pcm.samples.resize(count);
        got = sf_readf_short(sf.get(), pcm.samples.data(), info.frames);
        pcm.samples.resize(std::size_t(std::max<sf_count_t>(got, 0)) * std::size_t(info.channels));
    }
    if (got < info.frames)
        return fail("sound: data ends early (" + std::to_string(got) + " of " + std::to_string(info.frames) +
                    " frames)");
    return pcm;
}

}  // namespace acs
