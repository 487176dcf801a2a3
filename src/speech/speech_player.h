#pragma once

#include "speech/audio_output.h"
#include "speech/speech_stream.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

// Plays one speech stream at a time on an audio output and hands out its word, phoneme
// and level events when their sound is heard. Owned by the speaking object, on the user
// interface thread. None of its calls runs the event loop: outputs it is done with are
// stopped from the event loop, so its owner may delete it in any slot.
class SpeechPlayer : public QObject
{
    Q_OBJECT
public:
    // output: makes the output for each utterance; empty means the default for this desktop.
    explicit SpeechPlayer(AudioOutputFactory output = {}, QObject* parent = nullptr);
    ~SpeechPlayer() override;

    // Plays the stream, replacing (silently) what was playing.
    void play(std::shared_ptr<SpeechStream> stream);
    // Silent: the stream is paced in real time but not heard.
    void setAudible(bool audible) { m_audible = audible; }
    // Drops the current stream at once, without finished(); its output falls silent as soon
    // as control is back in the event loop.
    void stop();
    bool isPlaying() const { return bool(m_stream); }
    // Holds the current stream where it is heard: the output falls silent, no event is sent
    // and nothing more is taken, until it goes on from the same sample. A new play() or
    // stop() ends the pause.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

    // Called after samples were taken, so that a held-back synthesis goes on.
    void setConsumedHook(std::function<void()> hook) { m_consumed = std::move(hook); }

signals:
    void event(const SpeechStream::Event& e);
    // The whole stream was heard (complete) or its synthesis failed (not complete).
    void finished(bool complete, const QString& error);

private:
    void tick();
    void finish(bool complete);

    AudioOutputFactory m_factory;
    bool m_audible = true;
    bool m_paused = false;
    QTimer m_timer;
    std::shared_ptr<SpeechStream> m_stream;
    std::unique_ptr<AudioOutput> m_output;
    int m_rate = 0;
    std::int64_t m_written = 0;
    std::int64_t m_tailLeft = -1;  // silence still to write after the end; -1 before the end
    std::vector<std::int16_t> m_pending;  // taken from the stream, not yet accepted by the output
    std::function<void()> m_consumed;
    // Outputs playing the silence after an utterance, so its end is not cut off.
    struct Draining {
        std::unique_ptr<AudioOutput> output;
        std::int64_t silence = 0;  // still to be written
        std::int64_t until = 0;
    };
    std::vector<Draining> m_draining;
};
