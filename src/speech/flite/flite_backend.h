#pragma once

#include "speech/synth_backend.h"

#include <memory>

struct cst_voice_struct;

// flite's English voices as a synthesizer. The voices are registered once per process and
// kept, since flite offers no safe way to register them again.
class FliteBackend : public SynthBackend
{
public:
    static std::unique_ptr<FliteBackend> create();

    std::vector<SynthVoice> voices() const override;
    bool synthesize(const QString& voiceId, const QString& text, const SynthParams& params,
                    SynthOutput& output) override;

private:
    FliteBackend() = default;
};
