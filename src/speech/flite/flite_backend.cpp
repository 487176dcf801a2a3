#include "speech/flite/flite_backend.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <mutex>

extern "C" {
#include <flite/cst_audio.h>
#include <flite/cst_cg.h>
#include <flite/flite.h>
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

Q_LOGGING_CATEGORY(lcFlite, "speech.flite")

namespace {

struct FliteVoice {
    const char* id;
    const char* name;
    cst_voice* (*registerVoice)(const char*);
    int quality;
    cst_voice* voice = nullptr;
    double pitchHz = 110;
    float pitchSpread = 20;  // standard deviation of the pitch in Hz; 0 speaks on one note
    int sampleRate = 16000;
    float durationStretch = 1;
    // Clustergen voices take a pitch factor; the others a target mean in Hz.
    bool pitchAsFactor = false;
};

// slt is the most natural of them; awb speaks with a Scottish accent.
FliteVoice s_voices[] = {
    {"slt", "Flite SLT English (America), female", register_cmu_us_slt, 3},
    {"rms", "Flite RMS English (America), male", register_cmu_us_rms, 2},
    {"awb", "Flite AWB English (Scotland), male", register_cmu_us_awb, 1},
    {"kal16", "Flite KAL English (America), male", register_cmu_us_kal16, 1},
};

FliteVoice* findVoice(const QString& id)
{
    for (FliteVoice& v : s_voices)
        if (v.voice && id == QLatin1String(v.id))
            return &v;
    return nullptr;
}

// flite reads ASCII: one byte per UTF-16 unit keeps positions equal, accented letters lose
// their accents, and what it cannot speak becomes a blank.
QByteArray fliteText(const QString& text)
{
    QByteArray bytes(text.size(), ' ');
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7f)
            bytes[i] = char(c);
        else if (c == u'\n' || c == u'\t')
            bytes[i] = char(c);
        else if (c == 0x2019 || c == 0x2018)
            bytes[i] = '\'';
        else if (const QString base = text[i].decomposition(); !base.isEmpty() && base[0].unicode() < 0x7f)
            bytes[i] = char(base[0].unicode());
    }
    return bytes;
}

float segmentStart(const cst_item* segment)
{
    const cst_item* previous = segment ? item_prev(segment) : nullptr;
    return previous ? item_feat_float(previous, "end") : 0.0f;
}

// What is left of the silence flite puts before and after a text where two texts join
// inside a sentence (at a tag): a short breath instead of a half-second gap.
constexpr double kJoinSeconds = 0.05;

// The call in progress, for the streaming callback (worker thread only).
struct Call {
    SynthOutput* output = nullptr;
    const QByteArray* text = nullptr;
    bool trimStart = false;
    bool trimEnd = false;
    bool trimLeading = false;
    bool begun = false;
    bool stopped = false;
    // The samples handed on, [from, to) of what flite makes.
    std::int64_t from = 0;
    std::int64_t to = INT64_MAX;
};
Call* s_call = nullptr;

bool isPause(const cst_item* segment)
{
    return segment && qstrcmp(item_name(segment), "pau") == 0;
}

void findWindow(const cst_utterance* utterance, int rate, Call& call)
{
    cst_relation* segments = utt_relation(utterance, "Segment");
    const cst_item* first = segments ? relation_head(segments) : nullptr;
    const cst_item* last = segments ? relation_tail(segments) : nullptr;
    const auto join = std::int64_t(kJoinSeconds * rate);
    if ((call.trimStart || call.trimLeading) && isPause(first))
        call.from = std::max<std::int64_t>(0, std::int64_t(item_feat_float(first, "end") * rate)
                                                  - (call.trimLeading ? 0 : join));
    if (call.trimEnd && isPause(last) && last != first)
        call.to = std::max(call.from, std::int64_t(segmentStart(last) * rate) + join);
}

// Hands on the part of [start, start + size) inside the call's window.
void handOn(const cst_wave* wave, std::int64_t start, std::int64_t size, Call& call)
{
    const std::int64_t from = std::max(start, call.from);
    const std::int64_t to = std::min(start + size, call.to);
    if (to > from && !call.output->audio(wave->samples + from, int(to - from)))
        call.stopped = true;
}

// Word and segment times are known before the first sound: flite computes the whole
// utterance's durations first, then generates the waveform piece by piece.
void reportEvents(const cst_utterance* utterance, int rate, Call& call)
{
    int cursor = 0;
    for (const cst_item* token = relation_head(utt_relation(utterance, "Token")); token; token = item_next(token)) {
        const cst_item* word = item_daughter(token);
        const char* name = item_name(token);
        if (!word || !name || !*name)
            continue;
        const int position = int(call.text->indexOf(name, cursor));
        if (position < 0)
            continue;
        const int length = int(qstrlen(name));
        cursor = position + length;
        const cst_item* segment = path_to_item(word, "R:SylStructure.daughter1.daughter1.R:Segment");
        call.output->word(std::max<std::int64_t>(0, std::int64_t(segmentStart(segment) * rate) - call.from),
                          position, length);
    }
    for (const cst_item* s = relation_head(utt_relation(utterance, "Segment")); s; s = item_next(s))
        call.output->phoneme(std::max<std::int64_t>(0, std::int64_t(segmentStart(s) * rate) - call.from),
                             QString::fromLatin1(item_name(s)));
}

int streamChunk(const cst_wave* wave, int start, int size, int, cst_audio_streaming_info* info)
{
    Call* call = s_call;
    if (!call || call->stopped)
        return CST_AUDIO_STREAM_STOP;
    if (!call->begun) {
        call->begun = true;
        call->output->begin(wave->sample_rate);
        if (info->utt) {
            findWindow(info->utt, wave->sample_rate, *call);
            reportEvents(info->utt, wave->sample_rate, *call);
        }
    }
    if (size > 0)
        handOn(wave, start, size, *call);
    return call->stopped ? CST_AUDIO_STREAM_STOP : CST_AUDIO_STREAM_CONT;
}

} // namespace

std::unique_ptr<FliteBackend> FliteBackend::create()
{
    static std::once_flag once;
    std::call_once(once, [] {
        flite_init();
        for (FliteVoice& v : s_voices) {
            v.voice = v.registerVoice(nullptr);
            if (!v.voice) {
                qCWarning(lcFlite) << "voice" << v.id << "could not be registered";
                continue;
            }
            v.durationStretch = get_param_float(v.voice->features, "duration_stretch", 1);
            if (feat_present(v.voice->features, "cg_db")) {
                v.pitchAsFactor = true;
                const cst_cg_db* db = val_cg_db(feat_val(v.voice->features, "cg_db"));
                v.pitchHz = db->f0_mean;
                v.pitchSpread = db->f0_stddev;
                v.sampleRate = db->sample_rate;
            } else {
                v.pitchHz = get_param_float(v.voice->features, "int_f0_target_mean", 100);
                v.pitchSpread = get_param_float(v.voice->features, "int_f0_target_stddev", 20);
            }
            cst_audio_streaming_info* info = new_audio_streaming_info();
            info->asc = streamChunk;
            info->min_buffsize = 800;  // 50 ms at 16 kHz
            feat_set(v.voice->features, "streaming_info", audio_streaming_info_val(info));
        }
    });
    return std::unique_ptr<FliteBackend>(new FliteBackend);
}

std::vector<SynthVoice> FliteBackend::voices() const
{
    std::vector<SynthVoice> result;
    for (const FliteVoice& v : s_voices)
        if (v.voice)
            result.push_back({QLatin1String(v.id), QLatin1String(v.name), QStringLiteral("en-us"), v.pitchHz, v.quality,
                              v.sampleRate});
    return result;
}

bool FliteBackend::synthesize(const QString& voiceId, const QString& text, const SynthParams& params,
                              SynthOutput& output)
{
    FliteVoice* v = findVoice(voiceId);
    if (!v)
        return false;
    feat_set_float(v->voice->features, "duration_stretch",
                   float(std::clamp(v->durationStretch / params.rate, 0.3, 3.0)));
    if (v->pitchAsFactor)
        feat_set_float(v->voice->features, "f0_shift", float(std::clamp(params.pitch, 50 / v->pitchHz, 400 / v->pitchHz)));
    else
        feat_set_float(v->voice->features, "int_f0_target_mean",
                       float(std::clamp(v->pitchHz * params.pitch, 50.0, 400.0)));
    // flite cannot whisper; a monotone voice keeps its pitch on one note.
    feat_set_float(v->voice->features, "int_f0_target_stddev", params.monotone ? 0.0f : v->pitchSpread);

    const QByteArray bytes = fliteText(text);
    Call call{&output, &bytes, params.trimStart, params.trimEnd, params.trimLeading};
    s_call = &call;
    cst_utterance* utterance = flite_synth_text(bytes.constData(), v->voice);
    s_call = nullptr;
    if (!utterance)
        return false;
    const std::unique_ptr<cst_utterance, void (*)(cst_utterance*)> owner(utterance, delete_utterance);
    // A voice that did not stream, or a text without sound: hand over what there is.
    const cst_wave* wave = utt_wave(utterance);
    if (!call.begun && wave && wave->num_channels == 1) {
        call.begun = true;
        output.begin(wave->sample_rate);
        findWindow(utterance, wave->sample_rate, call);
        reportEvents(utterance, wave->sample_rate, call);
        const int piece = std::max(1, wave->sample_rate / 20);
        for (int at = 0; at < wave->num_samples && !call.stopped; at += piece)
            handOn(wave, at, std::min(piece, wave->num_samples - at), call);
    }
    return true;
}
