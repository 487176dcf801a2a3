/*
 * Checks the engine-backed CharacterVoice against real synthesis for both flite and espeak-ng: tag
 * handling, word and bookmark timing, volume, language choice, stop, pause and wave playback. The
 * helper Voice collects the PCM it is given, its rate and the signals. Word positions are read as
 * (start, length) into the untagged text, which is how spoken words are compared with the
 * balloon's text. Several audio outputs are substituted to control what counts as heard:
 * ManualAudioOutput lets the test set the played count, NullAudioOutput paces by an injected
 * nanosecond clock, and NestedLoopAudioOutput runs an event loop inside stop. NullAudioOutput's
 * buffering arithmetic is also tested directly.
 */
#include "speech_test_support.h"

#include "common/test_support.h"
#include "speech/engine_character_voice.h"
#include "speech/fake_character_voice.h"
#include "speech/speech_tags.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Voice {
    std::vector<std::int16_t> heard;
    int rate = 0;
    // instantOutput stores every written sample in heard and the rate in rate, so a whole
    // utterance can be measured after finished.
    std::unique_ptr<CharacterVoice> voice = createCharacterVoice(SpeechEngine::shared(), instantOutput(&heard, &rate));
    QStringList words;
    QStringList heardInOrder;  // words and bookmarks ("#5")
    int phonemes = 0;
    int finished = 0;
    // wordReached positions index this string, so it must be the shown text, with tags removed and
    // Map replacements applied.
    QString text;  // what the words are counted in

    Voice()
    {
        QObject::connect(voice.get(), &CharacterVoice::wordReached, voice.get(), [this](int p, int n) {
            words.append(text.mid(p, n));
            heardInOrder.append(text.mid(p, n));
        });
        QObject::connect(voice.get(), &CharacterVoice::bookmarkReached, voice.get(),
                         [this](int mark) { heardInOrder.append(QStringLiteral("#%1").arg(mark)); });
        QObject::connect(voice.get(), &CharacterVoice::phonemeReached, voice.get(), [this] { ++phonemes; });
        QObject::connect(voice.get(), &CharacterVoice::finished, voice.get(), [this] { ++finished; });
    }
    void say(const QString& tagged, std::uint32_t language, const QString& untagged)
    {
        text = untagged;
        voice->speak(tagged, language);
        // say blocks until finished, so a reused Voice needs finished reset to 0 before the next
        // call.
        EXPECT_TRUE(waitFor([&] { return finished > 0; }));
    }
};

// Seconds of what was heard, with the silence after the end.
double seconds(const Voice& v)
{
    // A Voice that never started output has rate 0; returning 0 seconds avoids a division by zero.
    return v.rate > 0 ? double(v.heard.size()) / v.rate : 0.0;
}

// Sum of squared samples; for example, samples {3, -4} give 25. Comparing two sums shows whether
// silent stretches added any loudness.
double energy(const std::vector<std::int16_t>& pcm)
{
    double sum = 0;
    for (std::int16_t s : pcm)
        sum += double(s) * s;
    return sum;
}

// flite and espeak-ng, by the languages that choose them.
struct Synthesizer {
    const char* name;
    std::uint32_t language;
    int rate;
};
// The language id picks the synthesizer, and each synthesizer has its own rate; the tests check
// both rate and behaviour.
constexpr Synthesizer kSynthesizers[] = {{"flite", 1033, 16000}, {"espeak-ng", 2057, 22050}};

} // namespace

TEST(EngineCharacterVoice, TagsActFromTheirPlaceWithBothSynthesizers)
{
    struct Case {
        const char* name;
        QString tagged;
        QString plain;  // the same said without tags, to compare lengths
        QString shown;
        QStringList heard;  // words as shown and bookmarks, in the order heard
        // Each case is said once without and once with tags, and the length difference must fall
        // within these bounds.
        double minExtra, maxExtra;  // seconds the tagged text is longer than the plain one
    };
    const QString fox = "The quick brown fox jumps over the lazy dog. ";
    const Case cases[] = {
        {"pause", R"(Hello \Pau=1000\there.)", "Hello there.", "Hello there.", {"Hello", "there"}, 0.8, 1.6},
        {"map: the voice says one thing, the balloon shows another", R"(\Map="Doctor"="Dr."\ Who is here.)",
         "Doctor Who is here.", "Dr. Who is here.", {"Dr.", "Who", "is", "here"}, -0.4, 0.6},
        {"bookmarks where the sound reaches them", R"(One \Mrk=5\two \mrk=6\three.)", "One two three.",
         "One two three.", {"One", "#5", "two", "#6", "three"}, -0.3, 0.8},
        {"speed from its place on", fox + R"(\Spd=400\)" + fox, fox + fox, fox + fox, {}, -10, -0.6},
        {"stress on the next word", R"(Say \Emp\this word.)", "Say this word.", "Say this word.",
         {"Say", "this", "word"}, 0.0, 1.2},
        {"voice characters", R"(\Chr="Whisper"\Quiet words \chr=monotone\flat words \CHR="Normal"\end.)",
         "Quiet words flat words end.", "Quiet words flat words end.", {"Quiet", "words", "flat", "words", "end"},
         -0.5, 1.2},
        {"bad tags: clamped or dropped, never spoken",
         R"(\Pau=3600000\Hi \Vol=-5\\Spd=abc\\Foo="a b"\\Map="a"="b" there \Mrk=oops\\Pau=500 now.)",
         "Hi there now.", "Hi  there  now.", {"Hi", "there", "now"}, 9.5, 11.5},
        {"a pause alone (and the silence after the end)", R"(\Pau=300\)", "", "", {}, 0.5, 0.7},
    };
    for (const Synthesizer& synth : kSynthesizers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(synth.name) + ": " + c.name);
            const QString shown = parseSpeechScript(c.tagged).shown;
            EXPECT_EQ(shown, c.shown);
            Voice plain;
            plain.say(c.plain, synth.language, c.plain);
            Voice tagged;
            tagged.say(c.tagged, synth.language, shown);
            EXPECT_EQ(tagged.rate, synth.rate);
            EXPECT_EQ(tagged.finished, 1);
            // Where no order is given, as in the speed case, only the word counts of the two
            // versions are compared.
            if (!c.heard.isEmpty())
                EXPECT_EQ(tagged.heardInOrder, c.heard);
            else
                EXPECT_EQ(tagged.words.size(), plain.words.size());
            const double extra = seconds(tagged) - seconds(plain);
            EXPECT_GE(extra, c.minExtra);
            EXPECT_LE(extra, c.maxExtra);
        }
    }
}

TEST(EngineCharacterVoice, VolumeActsFromItsPlaceAndLastTextIsSaidAgain)
{
    for (const Synthesizer& synth : kSynthesizers) {
        SCOPED_TRACE(synth.name);
        Voice loud;
        loud.say("Loud words here.", synth.language, "Loud words here.");
        Voice muted;
        muted.say(R"(Loud words here. \Vol=0\Silent words here.)", synth.language, "Loud words here. Silent words here.");
        // Vol=0 keeps the silent words' time, so the muted text is longer but no louder in total
        // energy. Their words are still reported, giving 6.
        EXPECT_GT(seconds(muted) - seconds(loud), 0.5);
        EXPECT_NEAR(energy(muted.heard) / energy(loud.heard), 1.0, 0.25);
        EXPECT_EQ(muted.words.size(), 6);

        // \Lst\ says the last text again; the balloon shows only what is written.
        Voice again;
        again.say("Remember this sentence.", synth.language, "Remember this sentence.");
        const double first = seconds(again);
        // Clear the collected sound, words and finished count so say can wait again and measure
        // only the second utterance.
        again.heard.clear();
        again.words.clear();
        again.finished = 0;
        again.say(R"(\Lst\ again)", synth.language, " again");
        EXPECT_EQ(again.words, QStringList({"again"}));
        EXPECT_GT(seconds(again), first);
    }
}

TEST(EngineCharacterVoice, TagsAreHonouredAndNeverSpoken)
{
    Voice plain;
    plain.say("Hello there, my friend.", 1033, "Hello there, my friend.");
    Voice tagged;
    // Tag names match regardless of case. Vol counts on a 0–65535 scale, so 16000 gives about
    // 0.244 of the RMS. The unknown xyz tag is dropped.
    tagged.say(R"(\VOL=16000\\spd=350\\xyz=1\ Hello there, my friend.)", 1033, " Hello there, my friend.");

    EXPECT_EQ(plain.words, QStringList({"Hello", "there", "my", "friend"}));
    EXPECT_EQ(tagged.words, plain.words);
    EXPECT_EQ(tagged.finished, 1);
    EXPECT_GT(plain.phonemes, 10);
    ASSERT_GT(plain.rate, 0);
    // Twice the natural speed, a quarter of the volume.
    EXPECT_LT(double(tagged.heard.size()), 0.75 * double(plain.heard.size()));
    EXPECT_NEAR(rms(tagged.heard) / rms(plain.heard), 16000.0 / 65535, 0.08);
}

TEST(EngineCharacterVoice, LanguageChoosesTheVoice)
{
    // German words said by a German voice, Spanish by a Spanish one: the rates tell espeak from flite,
    // and an unknown language falls back to English (US).
    struct Case {
        std::uint32_t language;
        int rate;
    };
    // 1031 and 3082 go to espeak-ng (22050 Hz). 1033 and the unlisted 0x0462 use flite (16000 Hz).
    for (const Case& c : {Case{1031, 22050}, Case{3082, 22050}, Case{1033, 16000}, Case{0x0462, 16000}}) {
        SCOPED_TRACE(c.language);
        Voice v;
        v.say("Hola", c.language, "Hola");
        EXPECT_EQ(v.rate, c.rate);
    }
}

TEST(EngineCharacterVoice, StopEndsAtOnceAndANewTextReplacesTheOld)
{
    Voice v;
    v.text = "x";
    // stop with nothing under way emits no finished.
    v.voice->stop();  // nothing to stop: no end
    EXPECT_EQ(v.finished, 0);
    v.voice->speak(QString("Words and more words. ").repeated(200), 1033);
    // The long text is replaced by the short one, and only one finished follows.
    v.voice->speak("Short one.", 1033);
    ASSERT_TRUE(waitFor([&] { return v.finished > 0; }));
    EXPECT_EQ(v.finished, 1);

    std::unique_ptr<CharacterVoice> slow = createCharacterVoice(SpeechEngine::shared(),
                                                                [] { return std::make_unique<NullAudioOutput>(); });
    QSignalSpy finished(slow.get(), &CharacterVoice::finished);
    QSignalSpy words(slow.get(), &CharacterVoice::wordReached);
    slow->speak(QString("Words and more words. ").repeated(50), 1033);
    ASSERT_TRUE(words.wait(5000));
    slow->stop();
    // stop emits finished at once, and no further words arrive within 300 ms.
    EXPECT_EQ(finished.size(), 1);
    const auto seen = words.size();
    QSignalSpy more(slow.get(), &CharacterVoice::wordReached);
    EXPECT_FALSE(more.wait(300));
    EXPECT_EQ(words.size(), seen);
}

TEST(EngineCharacterVoice, PlaysAWaveFileWithItsLoudness)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    {
        auto writer = WaveFileWriter::create(path, nullptr);
        ASSERT_TRUE(writer && writer->open(8000, nullptr));
        std::vector<std::int16_t> tone(8000);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = i < 4000 ? 0 : std::int16_t(10000 * std::sin(double(i) * 0.3));
        ASSERT_TRUE(writer->write(tone.data(), std::int64_t(tone.size()), nullptr));
        ASSERT_TRUE(writer->commit(nullptr));
    }
    Voice v;
    QList<float> levels;
    QObject::connect(v.voice.get(), &CharacterVoice::levelChanged, v.voice.get(), [&](float l) { levels.append(l); });
    ASSERT_TRUE(v.voice->playWave(path));
    ASSERT_TRUE(waitFor([&] { return v.finished > 0; }));
    EXPECT_EQ(v.rate, 8000);
    // The tone, then only the silence that lets the sound server play its end.
    ASSERT_GE(v.heard.size(), 8000u);
    EXPECT_TRUE(std::all_of(v.heard.begin() + 8000, v.heard.end(), [](std::int16_t s) { return s == 0; }));
    // Index 15 falls in the tone and goes above 0.5; the first and last levels are 0.
    ASSERT_EQ(levels.size(), 21);
    EXPECT_EQ(levels.first(), 0.0f);
    EXPECT_GT(levels[15], 0.5f);
    EXPECT_EQ(levels.last(), 0.0f);

    EXPECT_FALSE(v.voice->playWave(dir.filePath("missing.wav")));
    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a sound");
    junk.close();
    EXPECT_FALSE(v.voice->playWave(junk.fileName()));
    // A missing file and a non-wave file return false without emitting finished, so finished stays
    // at the one from the tone.
    EXPECT_EQ(v.finished, 1);
}

TEST(FakeCharacterVoice, RecordsCallsAndEmitsOnRequest)
{
    FakeCharacterVoice fake;
    QSignalSpy words(&fake, &CharacterVoice::wordReached);
    QSignalSpy ends(&fake, &CharacterVoice::finished);
    fake.speak("\\spd=100\\Hi", 1031);
    fake.waveReadable = false;
    EXPECT_FALSE(fake.playWave("a.wav"));
    fake.stop();
    fake.emitWord(0, 2);
    fake.emitFinished();
    // The fake only records: the speak text is kept with its tags, and playWave answers with
    // waveReadable.
    EXPECT_EQ(fake.calls, QStringList({"speak \\spd=100\\Hi", "wave a.wav", "stop"}));
    ASSERT_EQ(fake.spoken.size(), 1u);
    EXPECT_EQ(fake.spoken[0].languageId, 1031u);
    EXPECT_EQ(words.size(), 1);
    EXPECT_EQ(ends.size(), 1);
}

TEST(NullAudioOutput, KeepsRealTimePaceAndDoesNotCountUnderruns)
{
    qint64 now = 0;
    // The clock is read in nanoseconds, and at 1000 Hz each millisecond plays one sample.
    NullAudioOutput output([&] { return now; });
    ASSERT_TRUE(output.start(1000));
    const std::vector<std::int16_t> samples(1000, 1);
    // The buffer holds 200 samples, so 200 of 1000 are taken.
    EXPECT_EQ(output.write(samples.data(), 1000), 200);  // a fifth of a second is buffered
    now += 100'000'000;
    EXPECT_EQ(output.playedSamples(), 100);
    // After 100 ms, 100 of the 200 buffered samples have played, which frees room for 100 more.
    EXPECT_EQ(output.write(samples.data(), 1000), 100);
    now += 5'000'000'000;  // nothing more was written: the clock stops at what was there
    // 300 were written in total, so the count stops at 300 rather than growing with the 5 s.
    EXPECT_EQ(output.playedSamples(), 300);
    EXPECT_EQ(output.write(samples.data(), 50), 50);
    now += 20'000'000;
    // 50 more are written, and 20 ms later 320 have played (300 + 20).
    EXPECT_EQ(output.playedSamples(), 320);
}

namespace {

// Takes everything; what counts as heard is set by the test.
class ManualAudioOutput : public AudioOutput
{
public:
    ManualAudioOutput(std::int64_t* written, std::int64_t* played, bool* paused = nullptr)
        : m_written(written), m_played(played), m_paused(paused) {}
    bool start(int) override { return true; }
    std::int64_t write(const std::int16_t*, std::int64_t count) override
    {
        *m_written += count;
        return count;
    }
    // Played is capped at what was written, so setting INT64_MAX means "everything written so far
    // is heard".
    std::int64_t playedSamples() override { return std::min(*m_played, *m_written); }
    void stop() override {}
    void setPaused(bool paused) override
    {
        if (m_paused)
            *m_paused = paused;
    }

private:
    std::int64_t* m_written;
    std::int64_t* m_played;
    bool* m_paused;
};

} // namespace

TEST(EngineCharacterVoice, WordsAndMouthFollowWhatHasBeenHeard)
{
    std::int64_t written = 0;
    std::int64_t played = 0;
    auto voice = createCharacterVoice(SpeechEngine::shared(),
                                      [&] { return std::make_unique<ManualAudioOutput>(&written, &played); });
    QSignalSpy words(voice.get(), &CharacterVoice::wordReached);
    QSignalSpy phonemes(voice.get(), &CharacterVoice::phonemeReached);
    QSignalSpy finished(voice.get(), &CharacterVoice::finished);
    voice->speak("Eins, zwei, drei, vier, fünf, sechs, sieben, acht.", 1031);
    // Wait for more than two seconds of German audio at 22050 Hz before anything counts as played.
    ASSERT_TRUE(waitFor([&] { return written > 22050 * 2; }));
    const auto wordsAtStart = words.size();
    // With nothing played, at most one word may be reported, since words follow what is heard
    // rather than what is written.
    EXPECT_LE(wordsAtStart, 1);
    played = 22050;  // one second heard
    ASSERT_TRUE(waitFor([&] { return words.size() > wordsAtStart; }));
    const auto wordsAfterOneSecond = words.size();
    EXPECT_LT(wordsAfterOneSecond, 6);
    EXPECT_GT(phonemes.size(), 0);
    EXPECT_TRUE(finished.isEmpty());
    // Everything is heard: all eight words follow, the last "acht" starting at position 45.
    played = INT64_MAX;
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(words.size(), 8);
    EXPECT_EQ(words.last().at(0).toInt(), 45);  // "acht"
}

TEST(EngineCharacterVoice, PauseHoldsSoundAndWordsWhereTheyAreAndResumeGoesOn)
{
    std::int64_t written = 0;
    std::int64_t played = 0;
    bool outputPaused = false;
    auto voice = createCharacterVoice(SpeechEngine::shared(), [&] {
        return std::make_unique<ManualAudioOutput>(&written, &played, &outputPaused);
    });
    QSignalSpy words(voice.get(), &CharacterVoice::wordReached);
    QSignalSpy finished(voice.get(), &CharacterVoice::finished);
    voice->speak("Eins, zwei, drei, vier, fünf, sechs, sieben, acht.", 1031);
    ASSERT_TRUE(waitFor([&] { return written > 22050; }));
    played = 22050;
    ASSERT_TRUE(waitFor([&] { return !words.isEmpty(); }));

    // setPaused is passed on to the output.
    voice->setPaused(true);
    EXPECT_TRUE(outputPaused);
    const auto wordsWhenPaused = words.size();
    const std::int64_t writtenWhenPaused = written;
    played = INT64_MAX;  // whatever the output claims meanwhile
    // Even with the output claiming everything played, no word or end may come while paused, and
    // nothing more is written.
    EXPECT_FALSE(waitFor([&] { return words.size() > wordsWhenPaused || !finished.isEmpty(); }, 300));
    EXPECT_EQ(written, writtenWhenPaused) << "nothing more is taken while held";
    EXPECT_TRUE(finished.isEmpty());

    voice->setPaused(false);
    EXPECT_FALSE(outputPaused);
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(words.size(), 8) << "every word after the pause is still heard";

    // A new text is never held by an old pause; pausing nothing does nothing.
    voice->setPaused(true);
    finished.clear();
    voice->speak("Neun.", 1031);
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }));
}

TEST(NullAudioOutput, ClockStandsStillWhilePaused)
{
    qint64 now = 0;
    NullAudioOutput output([&] { return now; });
    ASSERT_TRUE(output.start(1000));
    const std::vector<std::int16_t> samples(1000, 1);
    // The clock stops while paused: 50 ms played before the pause, 5 s paused count for nothing.
    EXPECT_EQ(output.write(samples.data(), 1000), 200);
    now += 50'000'000;
    output.setPaused(true);
    now += 5'000'000'000;
    EXPECT_EQ(output.playedSamples(), 50);
    // 150 of 200 still wait, so only 50 fit.
    EXPECT_EQ(output.write(samples.data(), 1000), 50) << "the buffer does not drain while held";
    output.setPaused(false);
    now += 100'000'000;
    // 100 ms after resuming, 50 + 100 = 150 have played.
    EXPECT_EQ(output.playedSamples(), 150);
}

namespace {

// Keeps real-time pace and stops the way QAudioSink does: with a nested event loop, in which
// whatever the user asked for meanwhile is carried out.
class NestedLoopAudioOutput : public NullAudioOutput
{
public:
    NestedLoopAudioOutput(int* stops, const bool* callerWaiting, int* stopsUnderCaller)
        : m_stops(stops), m_callerWaiting(callerWaiting), m_stopsUnderCaller(stopsUnderCaller) {}
    // Counts each stop, and separately those made while the test's stop call is on the stack. The
    // nested event loop runs pending events, such as deleting the voice.
    void stop() override
    {
        ++*m_stops;
        if (*m_callerWaiting)
            ++*m_stopsUnderCaller;
        // The loop quits on its first pass, which still runs any queued events, like the voice
        // reset queued in the test.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        NullAudioOutput::stop();
    }

private:
    int* m_stops;
    const bool* m_callerWaiting;
    int* m_stopsUnderCaller;
};

} // namespace

// Checks that the output's stop runs later, outside CharacterVoice::stop. The voice deleted
// meanwhile must not be touched, and the output is stopped exactly once.
TEST(EngineCharacterVoice, OutputTeardownNeverRunsUnderTheCallerOfStop)
{
    // The user stops the speech and, while the sound output is torn down, chooses another
    // character: the voice is deleted. Nothing of it may be used afterwards, and the output
    // still ends exactly once.
    int stops = 0;
    bool stopping = false;
    int stopsUnderStop = 0;
    std::unique_ptr<CharacterVoice> voice = createCharacterVoice(SpeechEngine::shared(), [&] {
        return std::make_unique<NestedLoopAudioOutput>(&stops, &stopping, &stopsUnderStop);
    });
    QSignalSpy words(voice.get(), &CharacterVoice::wordReached);
    voice->speak(QString("Words and more words. ").repeated(50), 1033);
    ASSERT_TRUE(words.wait(5000));
    // Queued before stop, so the voice is deleted whenever the event loop next runs.
    QTimer::singleShot(0, [&] { voice.reset(); });
    stopping = true;
    voice->stop();
    stopping = false;
    EXPECT_EQ(stopsUnderStop, 0);
    ASSERT_TRUE(waitFor([&] { return !voice && stops > 0; }, 5000));
    EXPECT_EQ(stops, 1);
}
