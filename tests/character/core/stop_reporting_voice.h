#pragma once

#include "speech/fake_character_voice.h"

#include <QStringList>

// A fake voice that may report the end of a stopped speech at once (a real voice may
// report it at once or later), and the texts it was given.
class StopReportingVoice : public FakeCharacterVoice
{
public:
    void stop() override
    {
        FakeCharacterVoice::stop();
        if (finishOnStop)
            emitFinished();
    }
    QStringList texts() const
    {
        QStringList all;
        for (const Spoken& s : spoken)
            all.append(s.taggedText);
        return all;
    }
    int stops() const { return int(calls.count("stop")); }

    bool finishOnStop = false;
};
