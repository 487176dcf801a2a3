#pragma once

#include "common/event_wait.h"
#include "speech/audio_output.h"
#include "speech/fake/fake_backend.h"
#include "speech/speech_engine.h"
#include "speech/synth_worker.h"
#include "speech/wave_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <future>
#include <mutex>

// An output that hears everything the moment it is written, keeping the samples: playback
// runs as fast as synthesis, and tests can measure what would have been heard.
class InstantAudioOutput : public AudioOutput
{
public:
    explicit InstantAudioOutput(std::vector<std::int16_t>* heard = nullptr, int* rate = nullptr)
        : m_heard(heard), m_rateOut(rate) {}
    bool start(int sampleRate) override
    {
        if (m_rateOut)
            *m_rateOut = sampleRate;
        return true;
    }
    std::int64_t write(const std::int16_t* samples, std::int64_t count) override
    {
        if (m_heard && !m_silenceFollows)
            m_heard->insert(m_heard->end(), samples, samples + count);
        m_written += count;
        return count;
    }
    std::int64_t playedSamples() override { return m_written; }
    void stop() override { m_silenceFollows = true; }
    void setPaused(bool) override {}

private:
    std::vector<std::int16_t>* m_heard;
    int* m_rateOut;
    std::int64_t m_written = 0;
    bool m_silenceFollows = false;
};

inline AudioOutputFactory instantOutput(std::vector<std::int16_t>* heard = nullptr, int* rate = nullptr)
{
    return [heard, rate] { return std::make_unique<InstantAudioOutput>(heard, rate); };
}

// Collects what a job produces, on the worker thread.
class CaptureSink : public SynthOutput
{
public:
    void begin(int rate) override { std::lock_guard l(mutex); sampleRate = rate; }
    bool audio(const std::int16_t* d, int n) override
    {
        std::lock_guard l(mutex);
        pcm.insert(pcm.end(), d, d + n);
        return true;
    }
    void word(std::int64_t sample, int position, int length) override
    {
        std::lock_guard l(mutex);
        words.push_back({sample, position, length});
    }
    void phoneme(std::int64_t, const QString&) override { std::lock_guard l(mutex); ++phonemes; }
    void bookmark(std::int64_t sample, int mark) override
    {
        std::lock_guard l(mutex);
        bookmarks.push_back({sample, mark});
    }
    void end(bool ok) override
    {
        std::lock_guard l(mutex);
        ++ends;
        complete = ok;
    }
    bool ended()
    {
        std::lock_guard l(mutex);
        return ends > 0;
    }

    struct Word {
        std::int64_t sample;
        int position, length;
    };
    std::mutex mutex;
    int sampleRate = 0;
    std::vector<std::int16_t> pcm;
    std::vector<Word> words;
    std::vector<std::pair<std::int64_t, int>> bookmarks;  // sample, mark
    int phonemes = 0;
    int ends = 0;
    bool complete = false;
};

// The known tones and word positions of the fake synthesizer, as the worker's only one.
inline SynthWorker::BackendFactory fakeBackend()
{
    return [](QString*) -> std::unique_ptr<SynthBackend> { return std::make_unique<FakeBackend>(); };
}

// Holds a synthesizer's loading until open(), to see what works while the voices load.
// Open it before the worker is destroyed: the worker waits for the loading.
class LoadingGate
{
public:
    SynthWorker::BackendFactory hold(SynthWorker::BackendFactory factory = fakeBackend())
    {
        return [opened = m_opened, factory](QString* error) {
            opened.wait();
            return factory(error);
        };
    }
    void open() { m_open.set_value(); }

private:
    std::promise<void> m_open;
    std::shared_future<void> m_opened = m_open.get_future().share();
};

inline double rms(const std::vector<std::int16_t>& pcm)
{
    double sum = 0;
    for (std::int16_t s : pcm)
        sum += double(s) * s;
    return pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size())) / 32768.0;
}

// sox's view of a sound file: length in seconds and RMS amplitude; nullopt without sox.
struct SoxStat {
    double seconds = 0;
    double rmsAmplitude = 0;
};
inline std::optional<SoxStat> soxStat(const QString& path)
{
    if (QStandardPaths::findExecutable("sox").isEmpty())
        return std::nullopt;
    QProcess sox;
    sox.start("sox", {path, "-n", "stat"});
    sox.waitForFinished(30000);
    const QString out = QString::fromUtf8(sox.readAllStandardError());
    SoxStat stat;
    for (const QString& line : out.split(u'\n')) {
        const QStringList parts = line.split(u':');
        if (parts.size() != 2)
            continue;
        if (parts[0].trimmed() == "Length (seconds)")
            stat.seconds = parts[1].trimmed().toDouble();
        else if (parts[0].trimmed() == "RMS     amplitude")
            stat.rmsAmplitude = parts[1].trimmed().toDouble();
    }
    return stat;
}
