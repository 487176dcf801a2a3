#pragma once

#include "speech/synth_backend.h"

#include <QString>
#include <memory>

// espeak-ng as a synthesizer. The library holds one synthesizer per process that must never
// be initialised twice nor terminated and re-initialised (the second termination hangs):
// it is initialised on first use and left to the end of the process.
class EspeakBackend : public SynthBackend
{
public:
    // nullptr, with the reason, when espeak-ng or its data cannot be loaded.
    static std::unique_ptr<EspeakBackend> create(QString* error);

    std::vector<SynthVoice> voices() const override { return m_voices; }
    bool synthesize(const QString& voiceId, const QString& text, const SynthParams& params,
                    SynthOutput& output) override;

    // The library's pitch parameter (0..100) for a pitch in Hz, from measured medians
    // of the library's own male voices.
    static int pitchParameter(double hz);

private:
    EspeakBackend() = default;

    std::vector<SynthVoice> m_voices;
    QString m_currentVoice;
};
