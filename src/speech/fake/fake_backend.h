#pragma once

#include "speech/synth_backend.h"

#include <QString>
#include <memory>
#include <vector>

// A synthesizer whose sound and events are known in advance, for tests of what lies above
// the synthesizers. Each word (letters and digits between blanks) is a sine tone at the
// voice's pitch, words are parted by short silences, and a text starts and ends with one
// unless trimmed. Rate divides the durations and pitch multiplies the tone, each held to
// a range as a real synthesizer's is. The program does not offer its voices.
class FakeBackend : public SynthBackend
{
public:
    static constexpr double kWordSeconds = 0.1;
    static constexpr double kGapSeconds = 0.025;
    static constexpr std::int16_t kAmplitude = 8000;
    static constexpr double kMinRate = 0.25, kMaxRate = 4.0;
    static constexpr double kMinPitch = 0.25, kMaxPitch = 4.0;
    // The word's own phoneme, then the silence's: an open and a closed mouth.
    static constexpr const char16_t* kWordPhoneme = u"aa";
    static constexpr const char16_t* kPausePhoneme = u"pau";

    // One English voice, "tone": 220 Hz at 16000 samples per second.
    static std::vector<SynthVoice> defaultVoices();

    explicit FakeBackend(std::vector<SynthVoice> voices = defaultVoices()) : m_voices(std::move(voices)) {}

    std::vector<SynthVoice> voices() const override { return m_voices; }
    // False for a voice it does not have.
    bool synthesize(const QString& voiceId, const QString& text, const SynthParams& params,
                    SynthOutput& output) override;

    // The length of a word's tone and of a silence, in samples.
    static int wordSamples(int sampleRate, const SynthParams& params);
    static int gapSamples(int sampleRate, const SynthParams& params);

private:
    std::vector<SynthVoice> m_voices;
};
