#pragma once

#include <QString>
#include <cstdint>

class AgentCharacter;

// The program-wide values every part of the reader shares; one instance for the run,
// owned by main() and handed to the logic that reads or changes them.
struct ProgramState {
    QString programDir;
    QString charsDir;
    QString characterPath;
    QString languageCode;
    std::uint8_t languageIndex = 0;

    std::int16_t speechSpeed = 0;
    std::int16_t speechPitch = 0;
    // 1000 x the volume slider (the speech tag's value)
    std::int64_t speechVolume = 0;
    bool firstResize = true;
    bool characterChosen = false;
    QString greetingText;
    QString finishedText;
    QString overwritePrompt;
    bool engineChosen = false;
    std::int32_t recordLanguageId = 0;

    // The character the program addresses, or null: every command works without one.
    AgentCharacter* character = nullptr;
};

// The identifier under which the program always loads its character.
inline const QString kCharacterId = QStringLiteral("CharacterID");
