#include "character/desktop/frame_sound_player.h"

#include "character/core/character_log.h"
#include "speech/audio_module.h"
#include "speech/audio_output.h"

#include <utility>

FrameSoundPlayer::FrameSoundPlayer(const acs::Character& character) : m_character(character) {}

FrameSoundPlayer::~FrameSoundPlayer()
{
    stop();
}

void FrameSoundPlayer::stop()
{
    m_waiting = -1;
    if (QObject* sound = m_sound) {
        m_sound = nullptr;
        audioModule()->stopPcm(sound);
    }
}

void FrameSoundPlayer::play(int soundIndex)
{
    if (audioModuleHeld()) {
        // Heard a moment late rather than holding up the window.
        if (std::exchange(m_waiting, soundIndex) < 0)
            afterAudioModuleRelease(&m_waitContext, [this] {
                if (m_waiting >= 0)
                    play(std::exchange(m_waiting, -1));
            });
        return;
    }
    // Asked at the first sound, not when the character loads: the answer opens the audio
    // module, which a start before the window shows should not wait for.
    if (!hasAudioDevice())
        return;
    const acs::Pcm* pcm = m_character.soundPcm(std::size_t(soundIndex));
    if (!pcm || pcm->samples.empty() || pcm->channels < 1 || pcm->sampleRate <= 0) {
        qCDebug(lcCharacter) << "frame sound" << soundIndex << "cannot be played:"
                             << QString::fromStdString(m_character.soundError(std::size_t(soundIndex)));
        return;
    }
    stop();
    qCDebug(lcCharacter) << "frame sound" << soundIndex << pcm->sampleRate << "Hz" << pcm->channels << "channels";
    m_sound = audioModule()->playPcm(pcm->samples.data(), pcm->samples.size(), pcm->sampleRate, pcm->channels);
    if (!m_sound)
        qCDebug(lcCharacter) << "frame sound" << soundIndex << "- the audio output did not start";
}
