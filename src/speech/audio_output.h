#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <memory>

// Where speech samples (16-bit mono) are heard. Lives on the user interface thread.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // False when there is no device to play on.
    virtual bool start(int sampleRate) = 0;
    // Takes as many samples as fit now; returns how many.
    virtual std::int64_t write(const std::int16_t* samples, std::int64_t count) = 0;
    // How much of what was written has been heard, in samples.
    virtual std::int64_t playedSamples() = 0;
    // Silence the output at once; what was written and not yet heard is dropped.
    virtual void stop() = 0;
    // Holds the sound where it is, keeping what was written; playedSamples() stands still.
    virtual void setPaused(bool paused) = 0;
};

using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

// Plays nothing but keeps real-time pace, so that words and mouth still move as if heard:
// for machines without a sound server and for switched-off speech.
class NullAudioOutput : public AudioOutput
{
public:
    // nowNs: a monotonic clock in nanoseconds; empty means the real one.
    explicit NullAudioOutput(std::function<qint64()> nowNs = {});

    bool start(int sampleRate) override;
    std::int64_t write(const std::int16_t* samples, std::int64_t count) override;
    std::int64_t playedSamples() override;
    void stop() override;
    void setPaused(bool paused) override;

private:
    int m_rate = 0;
    std::int64_t m_written = 0;
    double m_played = 0;
    bool m_paused = false;
    std::function<qint64()> m_now;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
};

// Qt Multimedia (see audio_module.h) when the desktop has an audio output, otherwise the null
// output. Qt 6.4 fixes the device list at start-up, so this is decided once per process.
std::unique_ptr<AudioOutput> createDefaultAudioOutput();
bool hasAudioDevice();
