#pragma once

#include "common/form_fixture.h"
#include "reading/reading_commands.h"

#include <gtest/gtest.h>

// The reading commands on the fixture's fakes, with the fake character loaded and current.
struct ReadingFixture : ::testing::Test, FormFixture {
    ReadingCommands commands{view, state, agent, animatePauseTimer, context.random};
    FakeCharacter* c = nullptr;
    void SetUp() override
    {
        agent.load(kCharacterId, state.characterPath);
        c = character();
        state.character = c;
    }
};
