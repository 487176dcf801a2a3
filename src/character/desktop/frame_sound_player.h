#pragma once

#include "character/acs/acs_file.h"

#include <QObject>
#include <QPointer>

// Plays the sounds of animation frames (decoded from the character file) on the
// desktop's audio output; a new sound cuts the one still playing. Silent where the
// desktop has no audio output or the audio module is missing.
class FrameSoundPlayer
{
public:
    explicit FrameSoundPlayer(const acs::Character& character);
    ~FrameSoundPlayer();

    void play(int soundIndex);
    void stop();

private:
    const acs::Character& m_character;
    // The sound asked for while the audio module is held back, or -1.
    int m_waiting = -1;
    QObject m_waitContext;
    // The module's playing sound, which goes by itself after stop().
    QPointer<QObject> m_sound;
};
