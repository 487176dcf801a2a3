/*
 * Runs one parameterized test against a fake SpeechControl and against one built over the shared
 * speech engine, so both keep the same rules: engines are numbered from 1, numbers outside the
 * list give an empty name and language 0, and such numbers leave the engine in force unchanged.
 * Each parameter is a factory function, and currentEngine reads the engine in force from whichever
 * concrete type it is given.
 */
#include "speech_test_support.h"

#include "common/test_support.h"
#include "platform/fakes/fake_speech_control.h"
#include "speech/engine_speech_control.h"

#include <gtest/gtest.h>

// What the program relies on of any SpeechControl, held by the fake and the real one alike.
namespace {

std::unique_ptr<SpeechControl> makeFake()
{
    auto fake = std::make_unique<FakeSpeechControl>();
    // These are the language ids the real control lists first, so one set of expectations covers
    // both controls.
    fake->engines = {{"English", 1033}, {"German", 1031}, {"Spanish", 1034}};
    return fake;
}

std::unique_ptr<SpeechControl> makeReal()
{
    return createSpeechControl(SpeechEngine::shared(), [] { return std::make_unique<NullAudioOutput>(); });
}

// The engine in force: the program never asks for it, so each control shows it its own way.
int currentEngine(const SpeechControl& control)
{
    if (const auto* fake = dynamic_cast<const FakeSpeechControl*>(&control))
        return fake->current;
    // Any control that is not the fake must be an EngineSpeechControl; the reference cast throws
    // std::bad_cast otherwise.
    return dynamic_cast<const EngineSpeechControl&>(control).currentEngine();
}

class SpeechControlContract : public ::testing::TestWithParam<std::unique_ptr<SpeechControl> (*)()>
{
};

} // namespace

TEST_P(SpeechControlContract, EnginesAreNumberedFromOneAndOutsideNumbersChangeNothing)
{
    const std::unique_ptr<SpeechControl> control = GetParam()();
    ASSERT_GE(control->engineCount(), 3);
    EXPECT_EQ(currentEngine(*control), 1);
    EXPECT_EQ(control->engineLanguageId(1), 1033);
    EXPECT_EQ(control->engineLanguageId(2), 1031);
    EXPECT_EQ(control->engineLanguageId(3), 1034);
    for (int outside : {0, -1, control->engineCount() + 1}) {
        SCOPED_TRACE(outside);
        EXPECT_TRUE(control->engineName(outside).isEmpty());
        EXPECT_EQ(control->engineLanguageId(outside), 0);
    }
    control->selectEngine(2);
    // Engine 0 and engine count + 1 lie outside the list, so engine 2 must still be in force at
    // the check below.
    control->selectEngine(0);
    control->setCurrentEngine(control->engineCount() + 1);
    EXPECT_EQ(currentEngine(*control), 2);
    control->setCurrentEngine(3);
    EXPECT_EQ(currentEngine(*control), 3);
}

// Instances are named by their index in Values: 0 is makeFake, 1 is makeReal.
INSTANTIATE_TEST_SUITE_P(FakeAndReal, SpeechControlContract, ::testing::Values(&makeFake, &makeReal),
                         [](const auto& info) { return info.index == 0 ? "Fake" : "Real"; });
