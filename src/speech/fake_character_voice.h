#pragma once

#include "speech/character_voice.h"

#include <QStringList>
#include <utility>
#include <vector>

// Records what the character asked of its voice; tests make the voice report words,
// phonemes, levels and the end through the emit* helpers.
class FakeCharacterVoice : public CharacterVoice
{
public:
    struct Spoken {
        QString taggedText;
        std::uint32_t languageId = 0;
    };

    void speak(const QString& taggedText, std::uint32_t languageId) override
    {
        calls.append("speak " + taggedText);
        spoken.push_back({taggedText, languageId});
    }
    bool playWave(const QString& path) override
    {
        calls.append("wave " + path);
        if (!waveReadable)
            return false;
        waves.append(path);
        return true;
    }
    void stop() override { calls.append("stop"); }
    void setPaused(bool on) override { calls.append(on ? "pause" : "resume"); }
    void setAudible(bool on) override
    {
        calls.append(on ? "audible" : "silent");
        audible = on;
    }

    void emitWord(int position, int length) { emit wordReached(position, length); }
    void emitPhoneme(const QString& phoneme) { emit phonemeReached(phoneme); }
    void emitLevel(float level) { emit levelChanged(level); }
    void emitFinished() { emit finished(); }

    QStringList calls;
    std::vector<Spoken> spoken;
    QStringList waves;
    bool waveReadable = true;  // false: playWave() fails as for an unreadable file
    bool audible = true;
};
