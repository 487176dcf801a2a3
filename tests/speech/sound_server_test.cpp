#include "speech_test_support.h"

#include "audio/qt_audio_output.h"
#include "common/test_support.h"
#include "speech/audio_module.h"
#include "speech/character_voice.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs only where a sound server is reachable (check_sound_output.sh provides one and
// checks what arrived there); elsewhere speech is paced silently and this is skipped.
TEST(SoundServer, SpeechIsPlayedToTheEnd)
{
    setAudioModuleFolder(LEXORAMA_PROGRAM_DIR);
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

// The sound server's clock: a held output must not count the time it was held as heard, or
// words would rush and the end be cut off after a resume.
TEST(SoundServerPause, HeldOutputCountsNothingAsHeardAndGoesOnAfter)
{
    if (!qtHasAudioDevice())
        GTEST_SKIP() << "no audio output";
    QtAudioOutput output;
    const int rate = 16000;
    ASSERT_TRUE(output.start(rate));
    const std::vector<std::int16_t> silence(std::size_t(rate) * 4, 0);
    std::int64_t written = 0;
    auto feed = [&] {
        written += output.write(silence.data() + written, std::int64_t(silence.size()) - written);
        return false;
    };
    ASSERT_TRUE(waitFor([&] { feed(); return output.playedSamples() > rate / 2; }, 5000));
    output.setPaused(true);
    waitFor([] { return false; }, 200);  // what the server had taken in drains
    const std::int64_t held = output.playedSamples();
    waitFor([&] { return feed(); }, 1500);
    EXPECT_LT(output.playedSamples() - held, rate / 20) << "counted while held";
    output.setPaused(false);
    EXPECT_TRUE(waitFor([&] { feed(); return output.playedSamples() > held + rate / 2; }, 3000));
    output.stop();
}

// The audio module opens from the folder it is asked for; a missing or foreign file there
// means no module (and silent speech), never a crash.
TEST(AudioModule, OpensFromItsFolderOrNotAtAll)
{
    const AudioModule* module = loadAudioModule(LEXORAMA_PROGRAM_DIR);
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->hasDevice && module->createOutput && module->playPcm && module->stopPcm);
    EXPECT_NE(std::unique_ptr<AudioOutput>(module->createOutput()), nullptr);

    QTemporaryDir foreign;
    QFile notALibrary(foreign.filePath(kAudioModuleFile));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library");
    notALibrary.close();
    for (const QString& folder : {foreign.path(), foreign.filePath("missing")})
        EXPECT_EQ(loadAudioModule(folder), nullptr) << folder.toStdString();
}

// Held back, the module is not opened; what waits for it runs at the release, unless its
// owner went meanwhile.
TEST(AudioModule, WhatWaitsForTheReleaseRunsThen)
{
    setAudioModuleFolder(LEXORAMA_PROGRAM_DIR);
    holdAudioModule();
    EXPECT_TRUE(audioModuleHeld());
    QObject stays;
    auto goes = std::make_unique<QObject>();
    QStringList ran;
    afterAudioModuleRelease(&stays, [&] { ran << "stays"; });
    afterAudioModuleRelease(goes.get(), [&] { ran << "goes"; });
    goes.reset();
    EXPECT_TRUE(ran.isEmpty());
    releaseAudioModule();
    EXPECT_FALSE(audioModuleHeld());
    EXPECT_EQ(ran, QStringList{"stays"});
}
