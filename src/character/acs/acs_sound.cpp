/*
 * Decodes RIFF WAVE bytes in memory to 16-bit PCM. decodeWav walks the chunks itself with
 * findChunks and parseFormat, then looks the format tag up in kCodecs. When the entry allows it,
 * libsndfile reads the whole file through virtual I/O over a MemoryFile. If libsndfile cannot open
 * it and FFmpeg has a decoder, only the data chunk goes to the libavcodec path. wavCodec and
 * wavFormatTag use the same table and chunk walk for reports.
 */
#include "character/acs/acs_sound.h"

#include "character/acs/acs_sound_avcodec.h"

#include <sndfile.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace acs {

namespace {

// Lets unique_ptr call sf_close on every return path of decodeWithSndfile.
struct SoundFileCloser {
    void operator()(SNDFILE* f) const noexcept { sf_close(f); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

// Read cursor over a span for libsndfile's virtual I/O; the span must outlive the SNDFILE that
// reads through it.
struct MemoryFile {
    std::span<const std::uint8_t> data;
    sf_count_t pos = 0;
};

sf_count_t memLength(void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->data.size()); }

// Only negative targets are refused. A position past the end is kept, and memRead then returns 0.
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

// Copies at most what is left. For example, size 100, pos 90 and count 64 copy 10 bytes and move
// pos to 100.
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

// The file is opened for reading only; any write reports zero bytes.
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// A stored sound is a few seconds at most; this keeps a damaged header from asking
// for gigabytes.
constexpr sf_count_t kMaxSamples = 60 * 48000 * 2;

// The WAVE_FORMAT_EXTENSIBLE tag, which parseFormat replaces with the sub-format's tag.
constexpr std::uint16_t kExtensible = 0xFFFE;

struct CodecEntry {
    std::uint16_t tag;
    const char* name;
    bool sndfile;      // libsndfile first
    AVCodecID avcodec; // libavcodec (alone, or when libsndfile refuses the file)
};

// Tags from the Windows registry of wave formats. libsndfile keeps what it decoded all
// along; FFmpeg takes the rest it knows. Named tags without a decoder are still named
// in reports.
constexpr CodecEntry kCodecs[] = {
    {0x0001, "PCM", true, AV_CODEC_ID_NONE},
    {0x0002, "Microsoft ADPCM", true, AV_CODEC_ID_ADPCM_MS},
    {0x0003, "IEEE float", true, AV_CODEC_ID_NONE},
    {0x0006, "A-law", true, AV_CODEC_ID_PCM_ALAW},
    {0x0007, "mu-law", true, AV_CODEC_ID_PCM_MULAW},
    {0x0011, "IMA ADPCM", true, AV_CODEC_ID_ADPCM_IMA_WAV},
    {0x0022, "DSP Group Truespeech", false, AV_CODEC_ID_TRUESPEECH},
    {0x0031, "GSM 6.10", false, AV_CODEC_ID_GSM_MS},
    {0x0040, "G.721 ADPCM", false, AV_CODEC_ID_ADPCM_G726},
    {0x0042, "G.723.1", false, AV_CODEC_ID_G723_1},
    {0x0045, "G.726 ADPCM", false, AV_CODEC_ID_ADPCM_G726},
    {0x0050, "MPEG", false, AV_CODEC_ID_MP2},
    {0x0055, "MPEG Layer 3", false, AV_CODEC_ID_MP3},
    {0x0070, "Lernout & Hauspie CELP", false, AV_CODEC_ID_NONE},
    {0x0071, "Lernout & Hauspie SBC 8", false, AV_CODEC_ID_NONE},
    {0x0072, "Lernout & Hauspie SBC 12", false, AV_CODEC_ID_NONE},
    {0x0073, "Lernout & Hauspie SBC 16", false, AV_CODEC_ID_NONE},
    {0x0075, "Voxware RT29", false, AV_CODEC_ID_NONE},
    {0x0130, "ACELP.net", false, AV_CODEC_ID_SIPR},
    {0x0160, "Windows Media Audio 1", false, AV_CODEC_ID_WMAV1},
    {0x0161, "Windows Media Audio 2", false, AV_CODEC_ID_WMAV2},
};

// Linear search of kCodecs; returns null for tags not in the table.
const CodecEntry* findCodec(std::uint16_t tag)
{
    for (const CodecEntry& e : kCodecs)
        if (e.tag == tag)
            return &e;
    return nullptr;
}

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
// Little-endian, as in RIFF: bytes 10 00 00 00 give 16.
std::uint32_t le32(const std::uint8_t* p) { return std::uint32_t(le16(p)) | (std::uint32_t(le16(p + 2)) << 16); }

struct WavChunks {
    std::span<const std::uint8_t> fmt;
    std::span<const std::uint8_t> data;
    bool hasFmt = false;
    bool hasData = false;
    std::string problem;  // the data chunk runs past the end of the file
};

// Walks the chunks leniently: real characters carry stray bytes after the last chunk.
WavChunks findChunks(std::span<const std::uint8_t> wav)
{
    WavChunks chunks;
    // 12 skips "RIFF", its size field and "WAVE".
    std::size_t pos = 12;
    // The size >= 8 test comes first so that the unsigned wav.size() - 8 cannot wrap.
    while (wav.size() >= 8 && pos <= wav.size() - 8) {
        const std::uint8_t* head = wav.data() + pos;
        const std::size_t size = le32(head + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = wav.size() - body;
        // Only the first data chunk counts. A data chunk running past the end ends the walk with a
        // problem, while a fmt chunk that does not fit is simply not taken.
        if (std::memcmp(head, "data", 4) == 0 && !chunks.hasData) {
            if (size > available) {
                chunks.problem = "the data chunk claims " + std::to_string(size) + " bytes, only " +
                                 std::to_string(available) + " are there";
                return chunks;
            }
            chunks.data = wav.subspan(body, size);
            chunks.hasData = true;
        } else if (std::memcmp(head, "fmt ", 4) == 0 && !chunks.hasFmt && size <= available) {
            chunks.fmt = wav.subspan(body, size);
            chunks.hasFmt = true;
        }
        // Chunks are padded to even length. With size 5 and 6 bytes available, the walk goes on 6
        // bytes later; with only 5 available, the missing pad byte ends the walk.
        if (size > available - (size & 1))
            break;
        pos = body + size + (size & 1);
    }
    return chunks;
}

// The first 16 bytes hold the fixed format fields. The extra-size field at offset 16 is clamped to
// what the chunk really holds.
std::optional<detail::WavFormat> parseFormat(std::span<const std::uint8_t> fmt)
{
    if (fmt.size() < 16)
        return std::nullopt;
    detail::WavFormat f;
    const std::uint8_t* p = fmt.data();
    f.tag = le16(p);
    f.channels = le16(p + 2);
    f.sampleRate = le32(p + 4);
    f.bytesPerSecond = le32(p + 8);
    f.blockAlign = le16(p + 12);
    f.bitsPerSample = le16(p + 14);
    if (fmt.size() >= 18) {
        // For example, an extra size of 32 in a 40-byte chunk gives 40 - 18 = 22 bytes of codec
        // data.
        const std::size_t extra = std::min<std::size_t>(le16(p + 16), fmt.size() - 18);
        f.codecData = fmt.subspan(18, extra);
        // WAVE_FORMAT_EXTENSIBLE: valid bits, channel mask, then a GUID whose first two
        // bytes are the real tag; the codec's own data follows.
        if (f.tag == kExtensible && f.codecData.size() >= 22) {
            // Offset 6 comes after the 2-byte valid bits and the 4-byte channel mask.
            f.tag = le16(f.codecData.data() + 6);
            // 22 = 2 + 4 + 16-byte GUID; what remains is the codec's own data.
            f.codecData = f.codecData.subspan(22);
        }
    }
    return f;
}

// *opened tells decodeWav whether libsndfile accepted the file at all. When it did, libsndfile's
// result stands and no fallback is tried.
std::optional<Pcm> decodeWithSndfile(std::span<const std::uint8_t> wav, std::string* error, bool* opened)
{
    auto fail = [error](std::string why) -> std::optional<Pcm> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    MemoryFile file{wav, 0};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    SoundFile sf(sf_open_virtual(&io, SFM_READ, &info, &file));
    *opened = bool(sf);
    // Passing null to sf_strerror gives the error from the failed open.
    if (!sf)
        return fail(std::string("sound: ") + sf_strerror(nullptr));
    if (info.channels <= 0 || info.samplerate <= 0)
        return fail("sound: no channels or sample rate");
    // Division keeps the check from overflowing: with 2 channels, at most 5760000 / 2 = 2880000
    // frames.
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
        // Trimmed to the frames actually read; a negative count becomes 0.
        pcm.samples.resize(std::size_t(std::max<sf_count_t>(got, 0)) * std::size_t(info.channels));
        for (std::size_t i = 0; i < pcm.samples.size(); ++i)
            pcm.samples[i] = std::int16_t(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    } else {
        pcm.samples.resize(count);
        got = sf_readf_short(sf.get(), pcm.samples.data(), info.frames);
        pcm.samples.resize(std::size_t(std::max<sf_count_t>(got, 0)) * std::size_t(info.channels));
    }
    // The data chunk is whole (checked before), so a count in the header that the data
    // falls short of is the header's mistake: keep what decodes.
    if (got <= 0 && info.frames > 0)
        return fail("sound: data ends early (0 of " + std::to_string(info.frames) + " frames)");
    return pcm;
}

}  // namespace

// libsndfile is chosen whenever the entry allows it. Otherwise Avcodec is chosen only if FFmpeg
// has a decoder, and asking can trigger the one-time library load.
WavCodec wavCodec(std::uint16_t formatTag)
{
    WavCodec codec;
    codec.tag = formatTag;
    const CodecEntry* entry = findCodec(formatTag);
    codec.name = entry ? entry->name : "unknown format";
    if (entry && entry->sndfile)
        codec.decoder = SoundDecoder::Sndfile;
    else if (entry && detail::avcodecDecodes(entry->avcodec))
        codec.decoder = SoundDecoder::Avcodec;
    return codec;
}

// Returns early on a bad data chunk, so a fmt chunk placed after that chunk is not seen.
std::optional<std::uint16_t> wavFormatTag(std::span<const std::uint8_t> wav)
{
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    const WavChunks chunks = findChunks(wav);
    if (!chunks.hasFmt)
        return std::nullopt;
    const std::optional<detail::WavFormat> format = parseFormat(chunks.fmt);
    return format ? std::optional(format->tag) : std::nullopt;
}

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
    const WavChunks chunks = findChunks(wav);
    if (!chunks.problem.empty())
        return fail("sound: " + chunks.problem);
    const std::optional<detail::WavFormat> format = chunks.hasFmt ? parseFormat(chunks.fmt) : std::nullopt;
    if (!format)
        return fail("sound: no readable 'fmt ' chunk");
    if (!chunks.hasData)
        return fail("sound: no data chunk");

    const CodecEntry* entry = findCodec(format->tag);
    char tag[8];
    // "0x" plus four hex digits and the terminator fit the 8-byte buffer.
    std::snprintf(tag, sizeof tag, "0x%04X", unsigned(format->tag));
    const std::string described = std::string(tag) + " (" + (entry ? entry->name : "unknown format") + ")";
    const bool avcodec = entry && detail::avcodecDecodes(entry->avcodec);
    if (entry && entry->sndfile) {
        bool opened = false;
        std::optional<Pcm> pcm = decodeWithSndfile(wav, error, &opened);
        // libsndfile's outcome, success or error, is returned unless it could not open the file
        // and FFmpeg can decode the tag.
        if (pcm || opened || !avcodec)
            return pcm;
    }
    // Also covers an unknown tag (entry null), so entry is non-null from here on.
    if (!avcodec)
        return fail("sound: format " + described + " is not decoded");
    std::string why;
    // Only the data chunk's bytes go in, with the parsed format as header and the same sample cap
    // as libsndfile.
    std::optional<Pcm> pcm = detail::decodeWithAvcodec(entry->avcodec, *format, chunks.data, std::size_t(kMaxSamples), &why);
    if (!pcm)
        return fail(why + ", format " + described);
    return pcm;
}

}  // namespace acs
