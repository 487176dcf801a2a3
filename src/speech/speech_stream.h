#pragma once

#include "speech/synth_worker.h"
#include "speech/wave_file.h"

#include <QString>
#include <deque>
#include <mutex>

// The sound and events of one utterance on their way from the worker thread to the user
// interface thread: either buffered for playback (held back while far enough ahead) or
// written to a wave file. Thread-safe; shared by the worker's job and its owner.
class SpeechStream : public SynthOutput
{
public:
    struct Event {
        enum Kind { Word, Phoneme, Level, Bookmark } kind = Word;
        std::int64_t sample = 0;
        int position = 0;  // Word; Bookmark: the mark's number
        int length = 0;
        QString phoneme;
        float level = 0;
    };

    // Playback, running at most `aheadSeconds` of sound ahead of what was taken.
    explicit SpeechStream(double aheadSeconds = 15.0);
    // Recording into the writer; samples are not kept.
    explicit SpeechStream(std::unique_ptr<WaveFileWriter> writer);

    // Worker side.
    void begin(int sampleRate) override;
    bool audio(const std::int16_t* data, int count) override;
    void word(std::int64_t sample, int position, int length) override;
    void phoneme(std::int64_t sample, const QString& name) override;
    void bookmark(std::int64_t sample, int mark) override;
    void end(bool complete) override;
    bool wantsMore() const override;

    // For sounds produced on the spot (a wave file being played).
    void addLevel(std::int64_t sample, float level);

    // Owner side.
    int sampleRate() const;
    // Up to maxCount samples not yet taken.
    std::vector<std::int16_t> take(std::int64_t maxCount);
    std::vector<Event> takeEvents(std::int64_t upToSample);
    std::int64_t produced() const;
    bool ended() const;
    bool complete() const;
    QString error() const;
    // The owner no longer wants anything: the job stops at its next samples.
    void close();

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<WaveFileWriter> m_writer;
    std::int64_t m_aheadLimitSeconds10 = 150;
    int m_sampleRate = 0;
    std::deque<std::int16_t> m_pcm;
    std::deque<Event> m_events;
    std::int64_t m_produced = 0;
    std::int64_t m_taken = 0;
    bool m_ended = false;
    bool m_complete = false;
    bool m_closed = false;
    QString m_error;
};
