#include "speech_test_support.h"

#include "common/test_support.h"
#include "speech/character_voice.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Runs only where a sound server is reachable (check_sound_output.sh provides one and
// checks what arrived there); elsewhere speech is paced silently and this is skipped.
TEST(SoundServer, SpeechIsPlayedToTheEnd)
{
    if (!hasAudioDevice())
        GTEST_SKIP() << "no audio output";
    auto voice = createCharacterVoice(SpeechEngine::shared());
    QSignalSpy words(voice.get(), &CharacterVoice::wordReached);
    QSignalSpy finished(voice.get(), &CharacterVoice::finished);
    voice->speak("One, two, three, four, five. This sentence is heard through the sound server.", 1033);
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }, 30000));
    EXPECT_EQ(words.size(), 13);
    EXPECT_EQ(finished.size(), 1);
    // Let the silence after the end reach the server before the process goes.
    waitFor([] { return false; }, 500);
}
