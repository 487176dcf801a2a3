#include "character/desktop/frame_sound_player.h"

#include "character/core/character_log.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

FrameSoundPlayer::FrameSoundPlayer(const acs::Character& character)
    : m_character(character), m_hasOutput(!QMediaDevices::defaultAudioOutput().isNull())
{
    if (!m_hasOutput)
        qCDebug(lcCharacter) << "no audio output: frame sounds stay silent";
}

FrameSoundPlayer::~FrameSoundPlayer()
{
    stop();
}

void FrameSoundPlayer::stop()
{
    if (QAudioSink* sink = m_sink) {
        m_sink = nullptr;
        sink->stop();
        sink->deleteLater();
    }
}

void FrameSoundPlayer::play(int soundIndex)
{
    if (!m_hasOutput)
        return;
    const acs::Pcm* pcm = m_character.soundPcm(std::size_t(soundIndex));
    if (!pcm || pcm->samples.empty() || pcm->channels < 1 || pcm->sampleRate <= 0) {
        qCDebug(lcCharacter) << "frame sound" << soundIndex << "cannot be played:"
                             << QString::fromStdString(m_character.soundError(std::size_t(soundIndex)));
        return;
    }
    stop();
    qCDebug(lcCharacter) << "frame sound" << soundIndex << pcm->sampleRate << "Hz" << pcm->channels << "channels";
    QAudioFormat format;
    format.setSampleRate(pcm->sampleRate);
    format.setChannelCount(pcm->channels);
    format.setSampleFormat(QAudioFormat::Int16);
    auto* sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format);
    auto* buffer = new QBuffer(sink);
    buffer->setData(reinterpret_cast<const char*>(pcm->samples.data()),
                    qsizetype(pcm->samples.size() * sizeof(std::int16_t)));
    buffer->open(QIODevice::ReadOnly);
    m_sink = sink;
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        qCDebug(lcCharacter) << "frame sound" << soundIndex << "- the audio output did not start";
        stop();
    }
}
