#pragma once

#include "platform/speech_control.h"
#include "speech/speech_engine.h"
#include "speech/speech_player.h"

#include <QTimer>
#include <deque>
#include <optional>

// SpeechControl over the shared speech engine: texts are spoken one after another, aloud
// or into the wave file set at the time of speak(). Owned by the window it serves.
// It numbers the first kNumberedEngines voices of the catalog only: the recording searches
// engines 1 to 20 and then asks for engine 21, which must select nothing so that the engine
// chosen in the engine window stays in force.
class EngineSpeechControl : public SpeechControl
{
    Q_OBJECT
public:
    static constexpr int kNumberedEngines = 20;

    EngineSpeechControl(std::shared_ptr<SpeechEngine> engine, AudioOutputFactory output = {},
                        QObject* parent = nullptr);
    ~EngineSpeechControl() override;

    int engineCount() const override;
    QString engineName(int engine) const override;
    int engineLanguageId(int engine) const override;
    void selectEngine(int engine) override;
    void setCurrentEngine(int engine) override;
    int currentEngine() const;
    void setSpeed(int speed) override { m_speed = speed; }
    void setPitch(int pitch) override { m_pitch = pitch; }
    void setOutputWaveFile(const QString& path) override { m_waveFile = path; }
    void reset() override;
    void speak(const QString& text) override;

    // The window's speed and pitch (speech_ranges.h) as factors of the natural ones.
    static SynthParams paramsFor(int speed, int pitch);

private:
    struct Item {
        QString text;
        QString waveFile;
        int engine = 0;
        int speed = kSpeedRange.natural;
        int pitch = kPitchRange.natural;
    };

    void startNext();
    void onPlayerEvent(const SpeechStream::Event& e);
    void onPlayerFinished(bool complete, const QString& error);
    void pollRecording();
    void endCurrent(bool complete, const QString& error);
    const EngineVoice* engineVoice(int engine) const;

    std::shared_ptr<SpeechEngine> m_engine;
    SpeechPlayer m_player;
    QTimer m_recordingPoll;
    std::deque<Item> m_queue;
    std::shared_ptr<SpeechStream> m_stream;
    SynthWorker::JobId m_job = 0;
    bool m_recording = false;
    int m_textLength = 0;
    int m_lastPercent = -1;

    // Until one is chosen, the first engine when there is one. Decided when asked: the
    // voices may still be loading while this is made.
    std::optional<int> m_chosen;
    int m_speed = kSpeedRange.natural;
    int m_pitch = kPitchRange.natural;
    QString m_waveFile;
};
