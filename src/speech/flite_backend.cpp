/*
 * Offers flite's four English voices as a synthesizer. create() registers the voices once per
 * process and records each one's default pitch and duration stretch. voices() lists only those
 * that registered. synthesize() looks a voice up, scales its stretch and pitch by the call's
 * parameters, and synthesizes the whole utterance. It then reports word and phoneme times from the
 * utterance's relations before handing the waveform over in pieces. The settings are written into
 * the voice's features in place, so they stay on the voice until the next call.
 */
#include "speech/flite_backend.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <mutex>

extern "C" {
#include <flite/flite.h>
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

Q_LOGGING_CATEGORY(lcFlite, "speech.flite")

namespace {

// A voice's fixed description plus what registration found; voice stays null when registering
// failed, which hides it from findVoice and voices().
struct FliteVoice {
    const char* id;
    const char* name;
    cst_voice* (*registerVoice)(const char*);
    int quality;
    cst_voice* voice = nullptr;
    double pitchHz = 110;
    float durationStretch = 1;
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

// flite reads bytes: one byte per UTF-16 unit keeps positions equal, and what it cannot
// speak becomes a blank.
QByteArray fliteText(const QString& text)
{
    // Every unit starts as a blank, so anything not matched below, such as an accented letter,
    // stays a blank while word positions still index the QString.
    QByteArray bytes(text.size(), ' ');
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7f)
            bytes[i] = char(c);
        else if (c == u'\n' || c == u'\t')
            bytes[i] = char(c);
        else if (c == 0x2019 || c == 0x2018)
            bytes[i] = '\'';
    }
    return bytes;
}

// A segment starts where the one before it ends; the first segment, or a null one, starts at 0
// seconds.
float segmentStart(const cst_item* segment)
{
    const cst_item* previous = segment ? item_prev(segment) : nullptr;
    return previous ? item_feat_float(previous, "end") : 0.0f;
}

} // namespace

std::unique_ptr<FliteBackend> FliteBackend::create()
{
    static std::once_flag once;
    // call_once keeps flite_init and the registrations to a single run however many back ends are
    // created; all instances share s_voices.
    std::call_once(once, [] {
        flite_init();
        for (FliteVoice& v : s_voices) {
            v.voice = v.registerVoice(nullptr);
            if (!v.voice) {
                qCWarning(lcFlite) << "voice" << v.id << "could not be registered";
                continue;
            }
            // 110 is used when the voice has no such feature; this stored value is the base that
            // synthesize scales.
            v.pitchHz = get_param_float(v.voice->features, "int_f0_target_mean", 110);
            v.durationStretch = get_param_float(v.voice->features, "duration_stretch", 1);
        }
    });
    return std::unique_ptr<FliteBackend>(new FliteBackend);
}

std::vector<SynthVoice> FliteBackend::voices() const
{
    std::vector<SynthVoice> result;
    for (const FliteVoice& v : s_voices)
        if (v.voice)
            result.push_back({QLatin1String(v.id), QLatin1String(v.name), QStringLiteral("en-us"), v.pitchHz, v.quality});
    return result;
}

bool FliteBackend::synthesize(const QString& voiceId, const QString& text, const SynthParams& params,
                              SynthOutput& output)
{
    FliteVoice* v = findVoice(voiceId);
    if (!v)
        return false;
    // Computed from the stored default each call, not from the feature, so settings do not
    // accumulate: stretch 1 at rate 2 gives 0.5, held to 0.3..3.
    feat_set_float(v->voice->features, "duration_stretch",
                   float(std::clamp(v->durationStretch / params.rate, 0.3, 3.0)));
    // A 100 Hz voice at pitch 1.5 gets a target mean of 150 Hz; the result is held to 50..400 Hz.
    feat_set_float(v->voice->features, "int_f0_target_mean", float(std::clamp(v->pitchHz * params.pitch, 50.0, 400.0)));

    const QByteArray bytes = fliteText(text);
    cst_utterance* utterance = flite_synth_text(bytes.constData(), v->voice);
    if (!utterance)
        return false;
    const std::unique_ptr<cst_utterance, void (*)(cst_utterance*)> owner(utterance, delete_utterance);
    const cst_wave* wave = utt_wave(utterance);
    // The output has not been begun yet, so a missing or multichannel wave fails with nothing
    // sent.
    if (!wave || wave->num_channels != 1)
        return false;
    const int rate = wave->sample_rate;
    output.begin(rate);

    // Words: tokens found in the text in order, timed by the first segment of their first word.
    int cursor = 0;
    // Tokens are searched from the cursor onward, so a repeated word maps to its next occurrence;
    // a token not found is skipped without moving the cursor.
    for (const cst_item* token = relation_head(utt_relation(utterance, "Token")); token; token = item_next(token)) {
        const cst_item* word = item_daughter(token);
        const char* name = item_name(token);
        if (!word || !name || !*name)
            continue;
        const int position = int(bytes.indexOf(name, cursor));
        if (position < 0)
            continue;
        const int length = int(qstrlen(name));
        cursor = position + length;
        // From the word to its first syllable's first segment; the word is timed at that segment's
        // start.
        const cst_item* segment = path_to_item(word, "R:SylStructure.daughter1.daughter1.R:Segment");
        // Seconds to samples: a start of 0.25 s at 16000 Hz is sample 4000.
        output.word(std::int64_t(segmentStart(segment) * rate), position, length);
    }
    for (const cst_item* s = relation_head(utt_relation(utterance, "Segment")); s; s = item_next(s))
        output.phoneme(std::int64_t(segmentStart(s) * rate), QString::fromLatin1(item_name(s)));

    // Handed over in pieces so that a stop takes effect within a few milliseconds of sound.
    const int piece = rate / 20;
    // Pieces of rate / 20, 800 samples at 16 kHz, with the last piece taking the remainder; a
    // refusal stops the rest, and the call still returns true.
    for (int at = 0; at < wave->num_samples; at += piece) {
        if (!output.audio(wave->samples + at, std::min(piece, wave->num_samples - at)))
            break;
    }
    return true;
}
