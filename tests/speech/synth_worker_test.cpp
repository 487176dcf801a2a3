/*
 * Tests the speech synthesis worker from request to captured sound. Each request is submitted with
 * a CaptureSink, and run blocks until that sink reports its end. The first tests use the shared
 * engine's real voices, looked up through its catalog. Later tests build their own SynthWorker
 * around fake, gated or slow backend loaders, so that loading order, exact sample positions of
 * tones and pauses, and cancellation can be checked. The last tests cover one backend's pitch
 * mapping and how a SpeechStream holds back synthesis while it is played.
 */
#include "speech_test_support.h"

#include "common/test_support.h"
#include "speech/espeak/espeak_backend.h"
#include "speech/speech_stream.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Submits the request and waits until the sink has ended. If waitFor gives up, the EXPECT records
// a failure, but the sink is still returned so the caller's own checks on complete and pcm report
// what arrived.
std::shared_ptr<CaptureSink> run(SynthWorker& worker, SpeechRequest request)
{
    auto sink = std::make_shared<CaptureSink>();
    worker.submit(std::move(request), sink);
    EXPECT_TRUE(waitFor([&] { return sink->ended(); }));
    return sink;
}

// Builds a request for the voice that engineForLanguage picks for identifier 2057, which the
// language table test maps from "en-gb". The shared catalog must hold at least one voice: an empty
// catalog yields index 0, and engine(0) is null.
SpeechRequest englishRequest(const QString& text)
{
    const auto engine = SpeechEngine::shared();
    const EngineVoice* v = engine->catalog().engine(engine->catalog().engineForLanguage(2057));
    return {v->backend, v->voice.id, {}, 1.0, text};
}

} // namespace

TEST(SynthWorker, ParametersChangeTheSoundAsExpected)
{
    const auto engine = SpeechEngine::shared();
    const QString text = "The quick brown fox jumps over the lazy dog.";
    SpeechRequest plain = englishRequest(text);
    SpeechRequest fast = plain;
    // Doubling the rate must shorten the sound: the check below asks for fewer than 70% of the
    // plain request's samples.
    fast.params.rate = 2.0;
    SpeechRequest quiet = plain;
    // The gain scales the amplitude, so the RMS ratio to the plain sound must come out at 0.25
    // within 0.05.
    quiet.gain = 0.25;

    const auto a = run(engine->worker(), plain);
    const auto b = run(engine->worker(), fast);
    const auto c = run(engine->worker(), quiet);
    ASSERT_TRUE(a->complete && b->complete && c->complete);
    EXPECT_EQ(a->sampleRate, 22050);
    // Sample count over sample rate gives the length in seconds. For example, 44100 samples at
    // 22050 Hz is 2.0 s, which lies inside the 1.5 to 5 s band expected for this sentence.
    const double seconds = double(a->pcm.size()) / a->sampleRate;
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 5.0);
    EXPECT_LT(double(b->pcm.size()), 0.7 * double(a->pcm.size()));
    EXPECT_NEAR(rms(c->pcm) / rms(a->pcm), 0.25, 0.05);
}

TEST(SynthWorker, WordsArePositionsInTheWholeTextInSampleOrder)
{
    const auto engine = SpeechEngine::shared();
    // Long enough for several pieces; umlauts and a contraction.
    QString text;
    // Thirty repetitions make a text long enough to be cut into several pieces. Each repetition
    // holds at least five words, so the 100-word floor below is met only if no piece loses its
    // words.
    for (int i = 0; i < 30; ++i)
        text += QString::fromUtf8("Grüße aus Köln, isn't it %1? ").arg(i);
    const auto sink = run(engine->worker(), englishRequest(text));
    ASSERT_TRUE(sink->complete);
    ASSERT_GT(sink->words.size(), 100u);
    std::int64_t lastSample = -1;
    int lastPosition = -1;
    for (const CaptureSink::Word& w : sink->words) {
        // Sample positions may stay equal but never fall. Text positions must strictly rise, so
        // each word is reported once and in text order, even where one piece joins the next.
        EXPECT_GE(w.sample, lastSample);
        EXPECT_GT(w.position, lastPosition);
        lastSample = w.sample;
        lastPosition = w.position;
    }
    // Word 0 is "Grüße" and word 3 is "isn't". So "aus" and "Köln" sit at 1 and 2, the comma adds
    // no word, and the contraction stays one word.
    EXPECT_EQ(text.mid(sink->words[0].position, sink->words[0].length), QString::fromUtf8("Grüße"));
    EXPECT_EQ(text.mid(sink->words[3].position, sink->words[3].length), "isn't");
    // The last "Köln" lies in the final repetition, far past the first piece. Finding a word at
    // exactly that offset with length 4 proves positions are offsets into the whole text, not into
    // the piece that was synthesized.
    const int lastKoeln = int(text.lastIndexOf(QString::fromUtf8("Köln")));
    EXPECT_TRUE(std::any_of(sink->words.begin(), sink->words.end(),
                            [&](const CaptureSink::Word& w) { return w.position == lastKoeln && w.length == 4; }));
    EXPECT_GT(sink->phonemes, int(sink->words.size()));
}

TEST(SynthWorker, FliteVoicesSpeakWithWordsAndSegments)
{
    const auto engine = SpeechEngine::shared();
    // Index 1 is the first voice in catalog order; the test insists it is "slt" before relying on
    // its 16000 Hz rate.
    const EngineVoice* v = engine->catalog().engine(1);
    ASSERT_EQ(v->voice.id, "slt");
    // The text mixes a typographic apostrophe, a digit, an ASCII apostrophe and an accented
    // letter. The expected list below shows each word reported whole, with the commas and full
    // stops left out of its stretch.
    const QString text = QString::fromUtf8("Hello, world. It’s 2 o'clock, café.");
    const auto sink = run(engine->worker(), {v->backend, v->voice.id, {}, 1.0, text});
    ASSERT_TRUE(sink->complete);
    EXPECT_EQ(sink->sampleRate, 16000);
    EXPECT_GT(rms(sink->pcm), 0.02);
    ASSERT_GE(sink->words.size(), 5u);
    QStringList words;
    for (const CaptureSink::Word& w : sink->words)
        words.append(text.mid(w.position, w.length));
    EXPECT_EQ(words, QStringList({"Hello", "world", QString::fromUtf8("It’s"), "2", "o'clock", QString::fromUtf8("café")}));
    EXPECT_GT(sink->phonemes, 10);
}

// Index of the first sample above a whisper, or -1.
static std::int64_t firstSound(const std::vector<std::int16_t>& pcm)
{
    // The threshold 300 is compared to 16-bit magnitudes, so low noise around zero does not count
    // as sound.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        if (std::abs(pcm[i]) > 300)
            return std::int64_t(i);
    return -1;
}

TEST(SynthWorker, SoundStartsAtTheFirstWordAndPausesInTheTextStay)
{
    const auto engine = SpeechEngine::shared();
    const EngineVoice* slt = engine->catalog().engine(1);
    ASSERT_EQ(slt->voice.id, "slt");
    // A long first sentence: its first words go alone and join the rest without a gap.
    const QString text = "The quick brown fox jumps over the lazy dog, and then it sleeps.";
    const auto plain = run(engine->worker(), {slt->backend, slt->voice.id, {}, 1.0, text});
    ASSERT_TRUE(plain->complete);
    const int rate = plain->sampleRate;
    const std::int64_t start = firstSound(plain->pcm);
    ASSERT_GE(start, 0);
    // The leading silence must be under 30 ms. At 16000 Hz that is 16000 * 30 / 1000 = 480
    // samples.
    EXPECT_LT(start, rate * 30 / 1000);
    ASSERT_GE(plain->words.size(), 3u);
    EXPECT_EQ(text.mid(plain->words[2].position, plain->words[2].length), "brown");
    // Words stay in step with the trimmed sound: each is said after the one before.
    EXPECT_LE(plain->words[0].sample, start + rate / 20);
    for (std::size_t i = 1; i < plain->words.size(); ++i)
        EXPECT_GT(plain->words[i].sample, plain->words[i - 1].sample);
    // quiet counts consecutive samples at or below 300 and resets on any louder one; longest keeps
    // the longest such run. The scan stops at the last word's start, so silence after the final
    // word is not counted.
    std::int64_t quiet = 0, longest = 0;
    for (std::size_t i = std::size_t(start); i < plain->pcm.size() && i < std::size_t(plain->words.back().sample); ++i) {
        quiet = std::abs(plain->pcm[i]) > 300 ? 0 : quiet + 1;
        longest = std::max(longest, quiet);
    }
    // A run of a quarter second or more (4000 samples at 16000 Hz) would mean the first words and
    // the rest were joined with a gap.
    EXPECT_LT(longest, rate / 4) << "a gap inside the sentence";

    // A pause the text asks for before its first words is kept.
    SpeechRequest paused{slt->backend, slt->voice.id, {}, 1.0, {}};
    SpeechSegment pause;
    pause.kind = SpeechSegment::Pause;
    pause.pauseMs = 300;
    SpeechSegment say;
    say.text = "Hello there.";
    say.shownLength = int(say.text.size());
    paused.segments = {pause, say};
    const auto afterPause = run(engine->worker(), paused);
    ASSERT_TRUE(afterPause->complete);
    // A 300 ms pause segment before the words must survive the trimming of leading silence: at
    // 16000 Hz, the first sound lies at sample 4800 or later.
    EXPECT_GE(firstSound(afterPause->pcm), rate * 300 / 1000);
}

TEST(SynthWorker, CancelStopsALongTextAndEndsItIncomplete)
{
    const auto engine = SpeechEngine::shared();
    auto sink = std::make_shared<CaptureSink>();
    // Two thousand repetitions keep the worker busy long enough for the cancel to land while the
    // job is still running. submit returns the id that cancel takes.
    const auto id = engine->worker().submit(englishRequest(QString("This goes on and on. ").repeated(2000)), sink);
    engine->worker().cancel(id);
    ASSERT_TRUE(waitFor([&] { return sink->ended(); }));
    EXPECT_FALSE(sink->complete);
    // Cancelling must end the sink exactly once, not once for the cancel and again when synthesis
    // stops.
    EXPECT_EQ(sink->ends, 1);
    // The next job is not disturbed.
    EXPECT_TRUE(run(engine->worker(), englishRequest("Still here."))->complete);
}

TEST(SynthWorker, UnknownSynthesizerOrVoiceEndsIncomplete)
{
    const auto engine = SpeechEngine::shared();
    // Backend 7 and the unknown voice of backend 1 both end incomplete. An empty text ends
    // complete even with an unknown voice, since there is nothing to synthesize.
    EXPECT_FALSE(run(engine->worker(), {7, "x", {}, 1.0, "Hello"})->complete);
    EXPECT_FALSE(run(engine->worker(), {1, "no/such-voice", {}, 1.0, "Hello"})->complete);
    EXPECT_TRUE(run(engine->worker(), {1, "no/such-voice", {}, 1.0, ""})->complete);
}

TEST(EspeakBackend, PitchParameterFollowsHertzMonotonically)
{
    int last = -1;
    // The inputs rise and include extremes below and above a speaking voice's range. Each result
    // must not fall and must stay within 0..100, and 103 Hz must map to exactly 50.
    for (double hz : {40.0, 74.0, 90.0, 103.0, 140.0, 170.0, 400.0}) {
        const int p = EspeakBackend::pitchParameter(hz);
        EXPECT_GE(p, last);
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 100);
        last = p;
    }
    EXPECT_EQ(EspeakBackend::pitchParameter(103), 50);
}

namespace {

// Whether the fake's tone for a word starts exactly at this sample, at this gain.
bool toneStartsAt(const std::vector<std::int16_t>& pcm, std::int64_t sample, double gain = 1.0)
{
    // Compares 40 samples from the given start with the fake's sine, restarted at phase zero for
    // the default voice's pitch, rounded and scaled by the gain. A start past the end of pcm
    // counts as no match. The 1.5 tolerance absorbs rounding both before and after the gain.
    const SynthVoice voice = FakeBackend::defaultVoices()[0];
    const double cyclesPerSample = voice.pitchHz / voice.sampleRate;
    for (int k = 0; k < 40; ++k) {
        const std::size_t i = std::size_t(sample + k);
        const double expected = gain * std::round(FakeBackend::kAmplitude * std::sin(2 * M_PI * cyclesPerSample * k));
        if (i >= pcm.size() || std::abs(pcm[i] - expected) > 1.5)
            return false;
    }
    return true;
}

} // namespace

TEST(SynthWorker, PiecesOfALongTextJoinIntoOneStretchOfSoundWithItsWordsInPlace)
{
    // A worker of its own around the fake backend makes every word a known tone. So each word's
    // start can be checked to the exact sample, which reveals any sample lost or added where
    // pieces join.
    SynthWorker worker({fakeBackend()});
    // Long enough for the first words to go alone and the rest in several pieces.
    QString text;
    for (int i = 0; i < 120; ++i)
        text += QString("Word%1 and more. ").arg(i);
    const auto sink = run(worker, {0, "tone", {}, 1.0, text});
    ASSERT_TRUE(sink->complete);
    EXPECT_EQ(sink->sampleRate, 16000);
    // Each of the 120 repetitions holds three words ("WordN", "and", "more"), giving 3 * 120 =
    // 360.
    ASSERT_EQ(sink->words.size(), 360u);
    EXPECT_EQ(sink->words[0].sample, 0) << "no silence before the first word";
    for (std::size_t i = 0; i < sink->words.size(); ++i) {
        SCOPED_TRACE(i);
        const CaptureSink::Word& w = sink->words[i];
        // Word i belongs to repetition i / 3, and i % 3 picks which of its three words it is. For
        // example, i = 7 is "and" of repetition 2.
        const QString expected = i % 3 == 0 ? QString("Word%1").arg(i / 3) : i % 3 == 1 ? "and" : "more";
        ASSERT_EQ(text.mid(w.position, w.length), expected);
        ASSERT_TRUE(toneStartsAt(sink->pcm, w.sample));
    }
}

TEST(SynthWorker, JobsWaitForTheSynthesizersToLoadAndSoDoTheirVoices)
{
    // The gate holds the backend loader until open is called, so both jobs are queued before any
    // synthesizer exists.
    LoadingGate gate;
    SynthWorker worker({gate.hold()});
    auto said = std::make_shared<CaptureSink>(), dropped = std::make_shared<CaptureSink>();
    worker.submit({0, "tone", {}, 1.0, "one two"}, said);
    // The second job is cancelled while still waiting on the loading. It must still end,
    // incomplete and with no sound, once the loading finishes.
    worker.cancel(worker.submit({0, "tone", {}, 1.0, "three"}, dropped));
    worker.wake();
    // voices() is called on another thread because it must block until loading is done. The 50 ms
    // timeout shows that it does.
    auto voices = std::async(std::launch::async, [&] { return worker.voices(); });
    EXPECT_EQ(voices.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_FALSE(said->ended());
    gate.open();
    // voices() lists one entry per backend, each a list of that backend's voices: here one backend
    // with one voice.
    ASSERT_EQ(voices.get().size(), 1u);
    EXPECT_EQ(worker.voices()[0].size(), 1u);
    EXPECT_TRUE(worker.problems().isEmpty());
    ASSERT_TRUE(waitFor([&] { return said->ended() && dropped->ended(); }));
    EXPECT_TRUE(said->complete);
    EXPECT_EQ(said->words.size(), 2u);
    EXPECT_FALSE(dropped->complete);
    EXPECT_TRUE(dropped->pcm.empty());
}

// A worker that loads when needed loads for load(), for its voices or for a job, and not
// at all when it is closed first.
TEST(SynthWorker, LoadsWhenNeededOnlyOnceAskedOrNeeded)
{
    for (const std::string ask : {"load", "voices", "job", "close"}) {
        SCOPED_TRACE(ask);
        // The counter sits behind a shared_ptr, so the loader copy held by the worker and the test
        // see the same value.
        auto loads = std::make_shared<std::atomic<int>>(0);
        auto sink = std::make_shared<CaptureSink>();
        {
            SynthWorker worker({[loads](QString* error) {
                                   ++*loads;
                                   return fakeBackend()(error);
                               }},
                               SynthWorker::Loading::WhenNeeded);
            // Waiting 20 ms first shows that a WhenNeeded worker does not load on its own.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(*loads, 0);
            if (ask == "load")
                worker.load();
            else if (ask == "voices")
                EXPECT_EQ(worker.voices().size(), 1u);
            else if (ask == "job")
                worker.submit({0, "tone", {}, 1.0, "one"}, sink);
            // Whatever asked for it, loading must happen exactly once. For "close" nothing asks,
            // and the worker's destruction at the end of the block must not trigger a load.
            if (ask != "close")
                ASSERT_TRUE(waitFor([&] { return *loads == 1; }));
            if (ask == "job")
                ASSERT_TRUE(waitFor([&] { return sink->ended(); }));
        }
        EXPECT_EQ(*loads, ask == "close" ? 0 : 1);
        // Only the "job" case submits to the sink, so it alone ends complete.
        EXPECT_EQ(sink->complete, ask == "job");
    }
}

TEST(SynthWorker, DestroyedWhileLoadingEndsItsJobsIncomplete)
{
    // Full: its job is still there, whenever the loading ends.
    struct FullSink : CaptureSink {
        // A sink that never wants more keeps its job from moving on, so the job is still pending
        // when the worker goes.
        bool wantsMore() const override { return false; }
    };
    auto sink = std::make_shared<FullSink>();
    {
        SynthWorker worker({[](QString* error) {
            // The 30 ms delay makes the worker's destructor run while the loader is still
            // sleeping.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return fakeBackend()(error);
        }});
        worker.submit({0, "tone", {}, 1.0, "one two"}, sink);
    }
    // The job must still end exactly once, and incomplete.
    EXPECT_EQ(sink->ends, 1);
    EXPECT_FALSE(sink->complete);
}

TEST(SynthWorker, SegmentsKeepTheirPausesBookmarksGainAndShownStretch)
{
    SynthWorker worker({fakeBackend()});
    SpeechSegment first;
    first.text = "one two";
    // The shown length equals the text's length, so its words are reported at their own offsets:
    // (0,3) and (4,3).
    first.shownLength = 7;
    SpeechSegment pause;
    pause.kind = SpeechSegment::Pause;
    pause.pauseMs = 100;
    SpeechSegment mark;
    mark.kind = SpeechSegment::Mark;
    // The mark must come out as a bookmark at the sample where the next words start, paired with
    // its number 7.
    mark.mark = 7;
    // Said differently from how it is shown: reported once, as the whole shown stretch.
    SpeechSegment quiet;
    quiet.text = "three four";
    quiet.gain = 0.5;
    // A mapped segment is said as "three four" but reported as a single word covering its shown
    // stretch, (20,9). That is why three words are expected, not four.
    quiet.mapped = true;
    quiet.shownStart = 20;
    quiet.shownLength = 9;
    SpeechRequest request{0, "tone", {}, 1.0, {}};
    request.segments = {first, pause, mark, quiet};

    const auto sink = run(worker, request);
    ASSERT_TRUE(sink->complete);
    ASSERT_EQ(sink->words.size(), 3u);
    const auto& w = sink->words;
    EXPECT_EQ(std::make_pair(w[0].position, w[0].length), std::make_pair(0, 3));
    EXPECT_EQ(std::make_pair(w[1].position, w[1].length), std::make_pair(4, 3));
    EXPECT_EQ(std::make_pair(w[2].position, w[2].length), std::make_pair(20, 9));
    // "two" ends, the pause is exactly its length, then the mark and the next words.
    const std::int64_t twoEnds = w[1].sample + FakeBackend::wordSamples(16000, {});
    EXPECT_EQ(w[2].sample - twoEnds, 1600);
    EXPECT_TRUE(std::all_of(sink->pcm.begin() + twoEnds, sink->pcm.begin() + w[2].sample,
                            [](std::int16_t s) { return s == 0; }));
    ASSERT_EQ(sink->bookmarks.size(), 1u);
    EXPECT_EQ(sink->bookmarks[0], std::make_pair(w[2].sample, 7));
    EXPECT_TRUE(toneStartsAt(sink->pcm, w[1].sample));
    // The last segment's tone must start exactly at its word and at half the amplitude, from its
    // gain of 0.5.
    EXPECT_TRUE(toneStartsAt(sink->pcm, w[2].sample, 0.5));
}

// A stream being played holds the synthesis after its first sound until playback has taken
// it (so the first words do not wait behind the rest of a long text), then runs ahead again
// up to its limit.
TEST(SpeechStream, PlaybackHoldsTheRestUntilTheFirstSoundIsTaken)
{
    SpeechStream stream(1.0);
    stream.begin(1000);
    EXPECT_TRUE(stream.wantsMore()) << "nothing made yet";
    // audio returns true when the stream accepts the block.
    const std::vector<std::int16_t> sound(400, 1000);
    ASSERT_TRUE(stream.audio(sound.data(), int(sound.size())));
    EXPECT_FALSE(stream.wantsMore()) << "the first sound goes out first";
    EXPECT_EQ(stream.take(100).size(), 100u);
    // Taking part of the first sound releases the hold.
    EXPECT_TRUE(stream.wantsMore());
    ASSERT_TRUE(stream.audio(sound.data(), int(sound.size())));
    ASSERT_TRUE(stream.audio(sound.data(), int(sound.size())));
    // After the take, 300 of the first 400 samples remain and 800 more arrive. The 1100 pending
    // exceed the 1000 given to begin, which the message calls a second ahead.
    EXPECT_FALSE(stream.wantsMore()) << "a second ahead of what was taken";
}
