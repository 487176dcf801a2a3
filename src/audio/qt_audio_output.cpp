#include "audio/qt_audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <algorithm>

Q_LOGGING_CATEGORY(lcQtAudio, "speech.audio")

namespace {

constexpr double kSinkBufferSeconds = 0.25;
// The sound server still holds about this much when Qt counts samples as processed.
constexpr double kServerLatencySeconds = 0.12;

} // namespace

bool qtHasAudioDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

QtAudioOutput::QtAudioOutput() = default;

QtAudioOutput::~QtAudioOutput()
{
    stop();
}

bool QtAudioOutput::start(int sampleRate)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        qCWarning(lcQtAudio) << "the audio output cannot play" << sampleRate << "Hz mono";
        return false;
    }
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->setBufferSize(qsizetype(sampleRate * kSinkBufferSeconds) * 2);
    m_device = m_sink->start();
    // Without a server start() fails quietly, with no state change to wait for.
    if (!m_device || m_sink->error() != QAudio::NoError) {
        qCWarning(lcQtAudio) << "the audio output did not start:" << m_sink->error();
        // The sink goes in stop() or with this output: its teardown runs the event loop.
        m_device = nullptr;
        return false;
    }
    m_rate = sampleRate;
    return true;
}

std::int64_t QtAudioOutput::write(const std::int16_t* samples, std::int64_t count)
{
    if (!m_device || !m_sink)
        return 0;
    const std::int64_t room = m_sink->bytesFree() / 2;
    const std::int64_t n = std::clamp<std::int64_t>(count, 0, room);
    if (n == 0)
        return 0;
    const qint64 written = m_device->write(reinterpret_cast<const char*>(samples), n * 2);
    return written > 0 ? written / 2 : 0;
}

std::int64_t QtAudioOutput::playedSamples()
{
    if (!m_sink)
        return 0;
    const std::int64_t processed = m_sink->processedUSecs() * m_rate / 1000000;
    return std::max<std::int64_t>(0, processed - std::int64_t(kServerLatencySeconds * m_rate));
}

void QtAudioOutput::stop()
{
    // QAudioSink's teardown runs a nested event loop, in which the player may write again:
    // this output must already look stopped by then.
    m_device = nullptr;
    std::unique_ptr<QAudioSink> sink = std::move(m_sink);
    if (sink)
        sink->reset();
}

void QtAudioOutput::setPaused(bool paused)
{
    if (!m_sink)
        return;
    if (paused)
        m_sink->suspend();
    else
        m_sink->resume();
}
