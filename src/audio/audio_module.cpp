// The entry point of the audio module: the program opens it at the first sound.
#include "audio/qt_audio_output.h"
#include "speech/audio_module.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace {

AudioOutput* createOutput()
{
    return new QtAudioOutput;
}

void stopPcm(QObject* sound)
{
    if (auto* sink = qobject_cast<QAudioSink*>(sound)) {
        sink->stop();
        // A Qt audio sink's destructor may run the event loop, and with it the caller's timers.
        sink->deleteLater();
    }
}

QObject* playPcm(const std::int16_t* samples, std::size_t count, int sampleRate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    auto* sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format);
    // The sink owns its samples.
    auto* buffer = new QBuffer(sink);
    buffer->setData(reinterpret_cast<const char*>(samples), qsizetype(count * sizeof(std::int16_t)));
    buffer->open(QIODevice::ReadOnly);
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        stopPcm(sink);
        return nullptr;
    }
    return sink;
}

constexpr AudioModule kModule{qtHasAudioDevice, createOutput, playPcm, stopPcm};

} // namespace

extern "C" __attribute__((visibility("default"))) const AudioModule* lexorama_audio_module(int version)
{
    return version == kAudioModuleVersion ? &kModule : nullptr;
}
