/*
 * Decodes WAVE data with libavcodec, loaded at run time through dlopen. loadFfmpeg resolves a
 * fixed set of symbols once, and ffmpeg() hands that table to the deleters and to Decoder.
 * decodeWithAvcodec builds a codec context from the WAVE format fields, then feeds the data either
 * through a codec parser or in block-sized pieces, and finally flushes. Decoder converts every
 * output frame to interleaved 16-bit samples, up to a sample cap. Every ffmpeg() call must follow
 * a non-null loadFfmpeg(), which avcodecDecodes and decodeWithAvcodec check first.
 */
#include "character/acs/acs_sound_avcodec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/macros.h>
#include <libavutil/samplefmt.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace acs::detail {

namespace {
// FFmpeg is loaded when a sound first needs it: linked, its libraries (near a hundred with
// what they need) would load, and be set up, with every start of the program.
struct Ffmpeg {
    // Each member has the type of the libavcodec function of the same name, so calls through the
    // table are type-checked against the headers.
    decltype(&::av_channel_layout_default) av_channel_layout_default;
    decltype(&::av_frame_alloc) av_frame_alloc;
    decltype(&::av_frame_free) av_frame_free;
    decltype(&::av_frame_unref) av_frame_unref;
    decltype(&::av_get_packed_sample_fmt) av_get_packed_sample_fmt;
    decltype(&::av_log_set_level) av_log_set_level;
    decltype(&::av_mallocz) av_mallocz;
    decltype(&::av_packet_alloc) av_packet_alloc;
    decltype(&::av_packet_free) av_packet_free;
    decltype(&::av_parser_close) av_parser_close;
    decltype(&::av_parser_init) av_parser_init;
    decltype(&::av_parser_parse2) av_parser_parse2;
    decltype(&::av_sample_fmt_is_planar) av_sample_fmt_is_planar;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder;
    decltype(&::avcodec_free_context) avcodec_free_context;
    decltype(&::avcodec_open2) avcodec_open2;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame;
    decltype(&::avcodec_send_packet) avcodec_send_packet;
};

// The loader runs once, under thread-safe static initialization, and its result is cached, null
// included, so a missing library is not retried.
const Ffmpeg* loadFfmpeg()
{
    static const Ffmpeg* loaded = [] () -> const Ffmpeg* {
        // The major version comes from the headers built against, so only a library of that ABI is
        // opened; RTLD_LOCAL keeps its symbols out of the global namespace.
        void* library = dlopen("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        // Static, so the returned pointer outlives the lambda.
        static Ffmpeg f;
        auto load = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        // All or nothing: one missing symbol makes the whole table null, and dlclose is never
        // called on the handle.
        const bool complete = true
        && load(f.av_channel_layout_default, "av_channel_layout_default")
        && load(f.av_frame_alloc, "av_frame_alloc")
        && load(f.av_frame_free, "av_frame_free")
        && load(f.av_frame_unref, "av_frame_unref")
        && load(f.av_get_packed_sample_fmt, "av_get_packed_sample_fmt")
        && load(f.av_log_set_level, "av_log_set_level")
        && load(f.av_mallocz, "av_mallocz")
        && load(f.av_packet_alloc, "av_packet_alloc")
        && load(f.av_packet_free, "av_packet_free")
        && load(f.av_parser_close, "av_parser_close")
        && load(f.av_parser_init, "av_parser_init")
        && load(f.av_parser_parse2, "av_parser_parse2")
        && load(f.av_sample_fmt_is_planar, "av_sample_fmt_is_planar")
        && load(f.avcodec_alloc_context3, "avcodec_alloc_context3")
        && load(f.avcodec_find_decoder, "avcodec_find_decoder")
        && load(f.avcodec_free_context, "avcodec_free_context")
        && load(f.avcodec_open2, "avcodec_open2")
        && load(f.avcodec_receive_frame, "avcodec_receive_frame")
        && load(f.avcodec_send_packet, "avcodec_send_packet");
        return complete ? &f : nullptr;
    }();
    return loaded;
}

// Only once loadFfmpeg() has answered.
const Ffmpeg& ffmpeg()
{
    return *loadFfmpeg();
}


// Deleters for unique_ptr. The free functions take the pointer's address, so each is given the
// address of a local copy.
struct ContextFree {
    void operator()(AVCodecContext* c) const noexcept { ffmpeg().avcodec_free_context(&c); }
};
struct ParserFree {
    void operator()(AVCodecParserContext* p) const noexcept { ffmpeg().av_parser_close(p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const noexcept { ffmpeg().av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const noexcept { ffmpeg().av_packet_free(&p); }
};

void quietLibrary()
{
    // Damaged sounds are ours to report; FFmpeg's own complaints would only reach stderr.
    static std::once_flag once;
    // Runs once per process, however many sounds are decoded.
    std::call_once(once, [] { ffmpeg().av_log_set_level(AV_LOG_QUIET); });
}

// v == v is false only for NaN, which becomes silence; infinities clamp to full scale.
std::int16_t toInt16(float v)
{
    if (!(v == v))  // NaN
        return 0;
    return std::int16_t(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// One sample of a decoded frame as 16 bits, whatever the decoder's sample format.
std::int16_t sampleAt(const AVFrame& frame, int channel, int index, int channels)
{
    const auto format = AVSampleFormat(frame.format);
    const bool planar = ffmpeg().av_sample_fmt_is_planar(format);
    // Planar formats keep one plane per channel, indexed by sample. Packed formats interleave all
    // channels in plane 0, so stereo sample 3 of channel 1 sits at 3 * 2 + 1 = 7.
    const std::uint8_t* plane = frame.extended_data[planar ? channel : 0];
    const int at = planar ? index : index * channels + channel;
    // Switching on the packed twin handles planar and packed layouts alike.
    switch (ffmpeg().av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        // Unsigned 8-bit is centred at 128: 255 gives 127 << 8 = 32512, and 0 gives -32768.
        return std::int16_t((int(plane[at]) - 128) << 8);
    case AV_SAMPLE_FMT_S16: {
        std::int16_t v;
        std::memcpy(&v, plane + std::size_t(at) * 2, 2);
        return v;
    }
    case AV_SAMPLE_FMT_S32: {
        std::int32_t v;
        std::memcpy(&v, plane + std::size_t(at) * 4, 4);
        // Keeps the top 16 bits.
        return std::int16_t(v >> 16);
    }
    case AV_SAMPLE_FMT_FLT: {
        float v;
        std::memcpy(&v, plane + std::size_t(at) * 4, 4);
        return toInt16(v);
    }
    case AV_SAMPLE_FMT_DBL: {
        double v;
        std::memcpy(&v, plane + std::size_t(at) * 8, 8);
        return toInt16(float(v));
    }
    default:
        return 0;
    }
}

// The same five formats that sampleAt converts; any other makes take() stop the decode.
bool knownSampleFormat(int format)
{
    switch (ffmpeg().av_get_packed_sample_fmt(AVSampleFormat(format))) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
        return true;
    default:
        return false;
    }
}

// Feeds packets to a borrowed, already opened codec context and gathers its frames. Once a problem
// is recorded, every call does nothing.
class Decoder {
public:
    Decoder(AVCodecContext* context, std::size_t maxSamples)
        : m_context(context), m_frame(ffmpeg().av_frame_alloc()), m_maxSamples(maxSamples)
    {
    }

    // False when av_frame_alloc failed or a problem was recorded.
    bool ok() const { return m_frame && m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    Pcm& pcm() { return m_pcm; }

    // A packet the decoder refuses is skipped (a damaged frame in the middle loses only
    // itself); nullptr/0 flushes the decoder.
    void send(const std::uint8_t* data, int size)
    {
        if (!ok())
            return;
        std::unique_ptr<AVPacket, PacketFree> packet(ffmpeg().av_packet_alloc());
        if (!packet) {
            m_problem = "out of memory";
            return;
        }
        packet->data = const_cast<std::uint8_t*>(data);
        packet->size = size;
        int r = ffmpeg().avcodec_send_packet(m_context, data ? packet.get() : nullptr);
        // EAGAIN means output must be drained first; the packet is resent once after one drain.
        if (r == AVERROR(EAGAIN)) {
            receive();
            r = ffmpeg().avcodec_send_packet(m_context, data ? packet.get() : nullptr);
        }
        // EOF is expected after the flush. Any other error counts the packet as refused, and its
        // data is dropped.
        if (r < 0 && r != AVERROR_EOF)
            ++m_refused;
        receive();
    }

    int refusedPackets() const { return m_refused; }

private:
    // Drains every ready frame. EAGAIN and EOF end the loop normally; other errors count as
    // refused.
    void receive()
    {
        while (ok()) {
            const int r = ffmpeg().avcodec_receive_frame(m_context, m_frame.get());
            if (r < 0) {
                if (r != AVERROR(EAGAIN) && r != AVERROR_EOF)
                    ++m_refused;
                return;
            }
            take(*m_frame);
            // Unref'd so that the same frame can receive the next output.
            ffmpeg().av_frame_unref(m_frame.get());
        }
    }

    void take(const AVFrame& frame)
    {
        const int channels = frame.ch_layout.nb_channels;
        // Empty frames are skipped before any other check.
        if (frame.nb_samples <= 0)
            return;
        if (channels <= 0 || channels > 8 || frame.sample_rate <= 0 || !knownSampleFormat(frame.format)) {
            m_problem = "the decoder gives samples we cannot play";
            return;
        }
        // The first frame fixes the rate and channel count; every later frame must match them.
        if (m_pcm.channels == 0) {
            m_pcm.channels = channels;
            m_pcm.sampleRate = frame.sample_rate;
        } else if (m_pcm.channels != channels || m_pcm.sampleRate != frame.sample_rate) {
            m_problem = "the sample rate or channel count changes midway";
            return;
        }
        const std::size_t count = std::size_t(frame.nb_samples) * std::size_t(channels);
        // Written as a subtraction, which cannot wrap because samples never exceed m_maxSamples,
        // so a large count cannot overflow the sum.
        if (count > m_maxSamples - m_pcm.samples.size()) {
            m_problem = "too long";
            return;
        }
        m_pcm.samples.reserve(m_pcm.samples.size() + count);
        // Interleaved output: all channels of one sample, then the next sample.
        for (int i = 0; i < frame.nb_samples; ++i)
            for (int ch = 0; ch < channels; ++ch)
                m_pcm.samples.push_back(sampleAt(frame, ch, i, channels));
    }

    AVCodecContext* m_context;
    std::unique_ptr<AVFrame, FrameFree> m_frame;
    std::size_t m_maxSamples;
    Pcm m_pcm;
    std::string m_problem;
    int m_refused = 0;
};

}  // namespace

// May trigger the one-time load; the && order keeps ffmpeg() from running on a null table.
bool avcodecDecodes(int codecId)
{
    return codecId != AV_CODEC_ID_NONE && loadFfmpeg() && ffmpeg().avcodec_find_decoder(AVCodecID(codecId)) != nullptr;
}

std::optional<Pcm> decodeWithAvcodec(int codecId, const WavFormat& format, std::span<const std::uint8_t> data,
                                     std::size_t maxSamples, std::string* error)
{
    auto fail = [error](std::string why) -> std::optional<Pcm> {
        if (error)
            *error = "sound: " + std::move(why);
        return std::nullopt;
    };
    if (!loadFfmpeg())
        return fail("no decoder (FFmpeg's libavcodec is missing)");
    quietLibrary();
    const AVCodec* codec = ffmpeg().avcodec_find_decoder(AVCodecID(codecId));
    if (!codec)
        return fail("no decoder");
    if (format.channels < 1 || format.channels > 8 || format.sampleRate < 1 || format.sampleRate > 384000)
        return fail("no channels or sample rate");
    // Packet and extradata sizes are ints, so room is left for the padding.
    if (data.size() > std::size_t(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE)
        return fail("too long");

    std::unique_ptr<AVCodecContext, ContextFree> context(ffmpeg().avcodec_alloc_context3(codec));
    if (!context)
        return fail("out of memory");
    context->sample_rate = int(format.sampleRate);
    // Default layout for the channel count, for example stereo for 2.
    ffmpeg().av_channel_layout_default(&context->ch_layout, format.channels);
    context->block_align = format.blockAlign;
    // Multiplied in 64 bits, so a large bytes-per-second value cannot overflow.
    context->bit_rate = std::int64_t(format.bytesPerSecond) * 8;
    context->bits_per_coded_sample = format.bitsPerSample;
    context->thread_count = 1;
    // Copied with zeroed padding after it, sized for the decoder to read past the end.
    if (!format.codecData.empty()) {
        // Owned and freed by the context; decoders may read the padding.
        context->extradata = static_cast<std::uint8_t*>(ffmpeg().av_mallocz(format.codecData.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!context->extradata)
            return fail("out of memory");
        std::memcpy(context->extradata, format.codecData.data(), format.codecData.size());
        context->extradata_size = int(format.codecData.size());
    }
    if (ffmpeg().avcodec_open2(context.get(), codec, nullptr) < 0)
        return fail("the 'fmt ' chunk does not suit the " + std::string(codec->name) + " decoder");

    // MPEG audio frames carry their own sizes; every other codec here decodes blocks of the
    // header's size, and a block larger than all the data is a header that lies.
    const bool mpeg = codecId == AV_CODEC_ID_MP1 || codecId == AV_CODEC_ID_MP2 || codecId == AV_CODEC_ID_MP3;
    // For example, a block_align of 2048 with 1000 data bytes is refused.
    if (!mpeg && std::size_t(context->block_align) > data.size())
        return fail("the block size (" + std::to_string(context->block_align) + " bytes) exceeds the data (" +
                    std::to_string(data.size()) + " bytes)");

    // Decoders and parsers may read a little past the end of what they are given.
    std::vector<std::uint8_t> padded(data.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    // The zeroed padding stays after the data.
    std::copy(data.begin(), data.end(), padded.begin());

    Decoder decoder(context.get(), maxSamples);
    std::unique_ptr<AVCodecParserContext, ParserFree> parser(ffmpeg().av_parser_init(codecId));
    if (parser) {
        // The parser finds the codec's frames (MPEG audio, ACELP.net).
        const std::uint8_t* in = padded.data();
        // Only data.size() bytes are counted, so the padding is never handed in as input.
        int left = int(data.size());
        while (left > 0 && decoder.ok()) {
            std::uint8_t* out = nullptr;
            int outSize = 0;
            const int used = ffmpeg().av_parser_parse2(parser.get(), context.get(), &out, &outSize, in, left, AV_NOPTS_VALUE,
                                              AV_NOPTS_VALUE, 0);
            // Stops when the parser fails or makes no progress, either of which would otherwise
            // loop without end.
            if (used < 0 || (used == 0 && outSize == 0))
                break;
            in += used;
            left -= used;
            if (outSize > 0)
                decoder.send(out, outSize);
        }
        std::uint8_t* out = nullptr;
        int outSize = 0;
        // A last call with no input makes the parser give out any frame it still holds.
        ffmpeg().av_parser_parse2(parser.get(), context.get(), &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (outSize > 0)
            decoder.send(out, outSize);
    } else {
        // Fixed-size blocks: the decoder's own block size, which it may have set from the
        // header or checked against it when opening.
        const std::size_t block = context->block_align > 0 ? std::size_t(context->block_align) : data.size();
        for (std::size_t at = 0; at < data.size() && decoder.ok(); at += block)
            decoder.send(padded.data() + at, int(std::min(block, data.size() - at)));
    }
    // A null packet flushes the decoder's remaining frames, after either path.
    decoder.send(nullptr, 0);

    if (!decoder.problem().empty())
        return fail(decoder.problem());
    // No samples at all counts as failure, even when no packet was refused.
    if (decoder.pcm().samples.empty())
        return fail(std::string("nothing in the data decodes as ") + codec->name);
    return std::move(decoder.pcm());
}

}  // namespace acs::detail
