#pragma once

#include "speech/character_voice.h"
#include "speech/speech_engine.h"
#include "speech/speech_player.h"

// CharacterVoice over the shared speech engine: the voice is chosen by language, each speech
// tag acts from its place in the text on (one synthesizer call per stretch of equal
// settings), and words, bookmarks and phonemes are reported as they are heard.
// stop() sends finished() before it returns; a text replaced by speak() or playWave() sends
// none, so a finished() always belongs to the latest request. Owned by the character engine.
class EngineCharacterVoice : public CharacterVoice
{
    Q_OBJECT
public:
    EngineCharacterVoice(std::shared_ptr<SpeechEngine> engine, AudioOutputFactory output = {},
                         QObject* parent = nullptr);
    ~EngineCharacterVoice() override;

    void speak(const QString& taggedText, std::uint32_t languageId) override;
    bool playWave(const QString& path) override;
    void stop() override;
    void setAudible(bool audible) override { m_player.setAudible(audible); }
    void setPaused(bool paused) override { m_player.setPaused(paused); }

private:
    void cancelCurrent();
    void onEvent(const SpeechStream::Event& e);

    std::shared_ptr<SpeechEngine> m_engine;
    SpeechPlayer m_player;
    std::shared_ptr<SpeechStream> m_stream;
    SynthWorker::JobId m_job = 0;
    QString m_lastSpoken;  // what \Lst\ says again
};

// Loudness 0..1 of a stretch of 16-bit samples, for the mouth while a wave file plays.
float soundLevel(const std::int16_t* samples, std::size_t count);
