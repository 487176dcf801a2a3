#pragma once

#include "speech/character_voice.h"

#include <QStringList>
#include <vector>

// Records what the engine asks of the voice; tests emit its signals themselves.
class FakeCharacterVoice : public CharacterVoice
{
public:
    void speak(const QString& taggedText, std::uint32_t languageId) override
    {
        spoken.append(taggedText);
        languages.push_back(languageId);
    }
    bool playWave(const QString& path) override
    {
        waves.append(path);
        return wavesReadable;
    }
    void stop() override
    {
        ++stops;
        if (finishOnStop)
            emit finished();
    }
    void setAudible(bool on) override { audible = on; }

    QStringList spoken;
    std::vector<std::uint32_t> languages;
    QStringList waves;
    bool wavesReadable = true;
    int stops = 0;
    bool finishOnStop = false;  // a voice may report the end of a stopped speech at once or later
    bool audible = true;
};
