/*
 * Owns the synthesizer worker and builds the voice catalog from its voices on first request.
 * shared() hands out one engine per process, and the two factory functions wrap an engine in the
 * objects that speak.
 */
#include "speech/speech_engine.h"

#include "speech/engine_character_voice.h"
#include "speech/engine_speech_control.h"
#include "speech/espeak/espeak_backend.h"
#include "speech/flite/flite_backend.h"

#include <mutex>

namespace {

std::vector<SynthWorker::BackendFactory> defaultBackends()
{
    // The factories are listed with flite first. Flite's factory ignores the error out-parameter;
    // espeak-ng's factory fills it when creation fails.
    return {
        [](QString*) -> std::unique_ptr<SynthBackend> { return FliteBackend::create(); },
        [](QString* error) -> std::unique_ptr<SynthBackend> { return EspeakBackend::create(error); },
    };
}

} // namespace

SpeechEngine::SpeechEngine(std::vector<SynthWorker::BackendFactory> backends, SynthWorker::Loading loading)
    : m_worker(std::move(backends), loading)
{
}

const VoiceCatalog& SpeechEngine::catalog() const
{
    // call_once builds the catalog a single time even with concurrent callers; the other callers
    // block until it exists.
    std::call_once(m_catalogBuilt, [this] { m_catalog = VoiceCatalog(m_worker.voices()); });
    return m_catalog;
}

std::shared_ptr<SpeechEngine> SpeechEngine::shared()
{
    static std::mutex mutex;
    // A weak pointer lets the engine die with its last holder, and the next call then builds a new
    // one. Creation runs under the mutex, so two threads cannot create two engines at once.
    static std::weak_ptr<SpeechEngine> current;
    std::lock_guard lock(mutex);
    std::shared_ptr<SpeechEngine> engine = current.lock();
    if (!engine) {
        engine = std::make_shared<SpeechEngine>(defaultBackends(), SynthWorker::Loading::WhenNeeded);
        current = engine;
    }
    return engine;
}

std::unique_ptr<SpeechControl> createSpeechControl(std::shared_ptr<SpeechEngine> engine, AudioOutputFactory output,
                                                   QObject* parent)
{
    return std::make_unique<EngineSpeechControl>(std::move(engine), std::move(output), parent);
}

std::unique_ptr<CharacterVoice> createCharacterVoice(std::shared_ptr<SpeechEngine> engine, AudioOutputFactory output,
                                                     QObject* parent)
{
    return std::make_unique<EngineCharacterVoice>(std::move(engine), std::move(output), parent);
}
