#pragma once

#include "platform/agent.h"

namespace reading {

// Bit 0 of the balloon style shows the word balloon; the other bits belong to the character.
inline void setBalloonShown(AgentCharacter& character, bool shown)
{
    const std::uint32_t style = character.balloonStyle();
    character.setBalloonStyle(shown ? (style | 1u) : (style & ~1u));
}

} // namespace reading
