#pragma once

#include "character/acs/acs_file.h"
#include "character/core/balloon_text.h"
#include "character/core/lip_sync.h"

#include <optional>

// What a character's actor shows of it: its window, the frame in it, the word balloon
// and the frame sounds. The windows implement it; tests record the calls.
class CharacterStage
{
public:
    virtual ~CharacterStage() = default;

    // The frame `frame` of `animation`, with a mouth overlay where one is given.
    virtual void showFrame(const acs::Animation& animation, int frame, std::optional<Mouth> mouth) = 0;
    virtual void setCharacterVisible(bool visible) = 0;
    // Top-left corner of the character's frame, in screen pixels.
    virtual void moveCharacter(int x, int y) = 0;
    virtual void playSound(int soundIndex) = 0;
    virtual void showBalloon(const BalloonText::View& view) = 0;
    virtual void hideBalloon() = 0;
};
