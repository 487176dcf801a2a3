#pragma once

#include "character/acs/acs_file.h"

#include <QBuffer>
#include <memory>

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
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
};
