#pragma once

#include "speech/synth_output.h"

#include <QString>
#include <vector>

// One voice of a synthesizer, as the synthesizer describes it.
struct SynthVoice {
    QString id;        // the synthesizer's own identifier
    QString name;      // readable, shown to the user
    QString language;  // language tag, "en-us", "de", "es-419"
    double pitchHz = 110;  // the voice's natural mean pitch, to turn pitch tags into factors
    int quality = 0;   // higher sounds more natural; decides which voice of a language comes first
    int sampleRate = 0;  // of the samples it makes, for silence made without it
};

// Speaking parameters relative to the voice's natural ones (1 = as the voice comes).
struct SynthParams {
    double rate = 1.0;
    double pitch = 1.0;
    // What a synthesizer cannot do it approximates or leaves out.
    bool monotone = false;
    bool whisper = false;
    // The text joins others inside a sentence (at a tag): leave out most of the silence
    // the synthesizer puts before (trimStart) or after (trimEnd) it.
    bool trimStart = false;
    bool trimEnd = false;
    // The first words of what is said: none of that silence before them, so that sound
    // starts at once.
    bool trimLeading = false;
};

// A speech synthesizer behind the speech layer. Created, used and destroyed on the speech
// worker thread only.
class SynthBackend
{
public:
    virtual ~SynthBackend() = default;
    virtual std::vector<SynthVoice> voices() const = 0;
    // Synthesizes 16-bit mono samples; returns false when the synthesizer failed.
    virtual bool synthesize(const QString& voiceId, const QString& text, const SynthParams& params,
                            SynthOutput& output) = 0;
};
