#pragma once

#include "character/acs/acs_file.h"

#include <QPointer>

class QAudioSink;

// Plays the sounds of animation frames (decoded from the character file) on the
// desktop's audio output; a new sound cuts the one still playing. Silent where the
// desktop has no audio output.
class FrameSoundPlayer
{
public:
    explicit FrameSoundPlayer(const acs::Character& character);
    ~FrameSoundPlayer();

    void play(int soundIndex);
    void stop();

private:
    const acs::Character& m_character;
    bool m_hasOutput;
    // Owns its sample buffer; deleted later, since a Qt audio sink's destructor may run
    // the event loop and with it our own timers.
    QPointer<QAudioSink> m_sink;
};
