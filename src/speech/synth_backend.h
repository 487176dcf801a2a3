#pragma once

#include <QString>
#include <cstdint>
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

// Receives what a synthesizer produces, on the synthesizer's thread. Events come before
// the samples they mark; `sample` counts from the start of the text being synthesized.
class SynthOutput
{
public:
    virtual ~SynthOutput() = default;
    // Before anything else of each synthesize() call.
    virtual void begin(int sampleRate) = 0;
    // False stops the synthesis as soon as the synthesizer can.
    virtual bool audio(const std::int16_t* samples, int count) = 0;
    // position and length in UTF-16 units of the text handed to synthesize()
    virtual void word(std::int64_t sample, int position, int length) = 0;
    virtual void phoneme(std::int64_t sample, const QString& name) = 0;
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
