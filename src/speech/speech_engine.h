#pragma once

#include "speech/audio_output.h"
#include "speech/synth_worker.h"
#include "speech/voice_catalog.h"

#include <QObject>
#include <memory>
#include <mutex>

class SpeechControl;
class CharacterVoice;

// The synthesizers (flite, espeak-ng) on their one worker thread and the engines they offer.
// One per process: everything that speaks shares it through shared().
class SpeechEngine
{
public:
    // The process's engine, created on first use and kept while anyone holds it. Its
    // synthesizers load on the worker thread once loadVoices() is called or they are first
    // needed: nothing here waits for them.
    static std::shared_ptr<SpeechEngine> shared();
    // With other synthesizers, for tests; do not have two engines with espeak-ng alive.
    explicit SpeechEngine(std::vector<SynthWorker::BackendFactory> backends,
                          SynthWorker::Loading loading = SynthWorker::Loading::AtOnce);

    // The shared engine loads its synthesizers from here, or when first needed.
    void loadVoices() { m_worker.load(); }

    // Waits until the synthesizers are loaded, the first time.
    const VoiceCatalog& catalog() const;
    SynthWorker& worker() { return m_worker; }
    // Why a synthesizer is missing, if one is; waits like catalog().
    const QStringList& problems() const { return m_worker.problems(); }

private:
    SynthWorker m_worker;
    mutable std::once_flag m_catalogBuilt;
    mutable VoiceCatalog m_catalog;
};

// The numbered engines of the speech engine window and the recording.
std::unique_ptr<SpeechControl> createSpeechControl(std::shared_ptr<SpeechEngine> engine,
                                                   AudioOutputFactory output = {}, QObject* parent = nullptr);
// The character's voice.
std::unique_ptr<CharacterVoice> createCharacterVoice(std::shared_ptr<SpeechEngine> engine,
                                                     AudioOutputFactory output = {}, QObject* parent = nullptr);
