#pragma once

#include "speech/synth_backend.h"

#include <QString>
#include <vector>

// An engine as the program numbers them: one voice of one synthesizer.
struct EngineVoice {
    int backend = 0;   // index of the synthesizer
    SynthVoice voice;
    int languageId = 0;
};

// The engines in their fixed order: the best voice of English (US), German, Spanish, Italian
// and Russian first, so that the recording search over the first engines finds each of them,
// then the other natural-sounding voices, widely spoken languages, and every other voice.
// Pure; built once from what the synthesizers report.
class VoiceCatalog
{
public:
    VoiceCatalog() = default;
    // voicesByBackend[i] are the voices of synthesizer i, in its own order.
    explicit VoiceCatalog(const std::vector<std::vector<SynthVoice>>& voicesByBackend);

    int count() const { return int(m_engines.size()); }
    // Engines count from 1; nullptr outside.
    const EngineVoice* engine(int number) const;
    // The engine for a language: exact identifier first, then the same primary language,
    // then English (US); 0 only when there are no engines.
    int engineForLanguage(int languageId) const;

private:
    std::vector<EngineVoice> m_engines;
};
