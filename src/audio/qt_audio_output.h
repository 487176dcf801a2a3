#pragma once

#include "speech/audio_output.h"

class QAudioSink;
class QIODevice;

// The desktop's sound server through Qt Multimedia. Only in the audio module (and the tests
// that play for real): see speech/audio_module.h.
class QtAudioOutput : public AudioOutput
{
public:
    QtAudioOutput();
    ~QtAudioOutput() override;

    bool start(int sampleRate) override;
    std::int64_t write(const std::int16_t* samples, std::int64_t count) override;
    std::int64_t playedSamples() override;
    void stop() override;
    void setPaused(bool paused) override;

private:
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_device = nullptr;  // owned by m_sink
    int m_rate = 0;
};

// Whether the desktop has an audio output to play on; hasAudioDevice() keeps the first answer.
bool qtHasAudioDevice();
