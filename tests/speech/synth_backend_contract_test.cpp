/*
 * Runs one set of contract tests on the espeak, flite and fake synthesizers, each with the voice
 * it is asked to use. Recorder is the SynthOutput that captures everything one synthesize call
 * hands out and can refuse audio past a limit; say makes one such call on the backend made in
 * SetUp and returns its Recorder. The tests check the voice list, that words come in order inside
 * the sound, how rate and pitch factors act inside and far outside the program's range, that
 * refused audio stops a text without harming the next one, and that texts without words still
 * succeed. medianPitchHz estimates pitch from the samples for the pitch checks.
 */
#include "speech/espeak/espeak_backend.h"
#include "speech/fake/fake_backend.h"
#include "speech/flite/flite_backend.h"

#include "speech_test_support.h"

#include "common/test_support.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

// What the worker and the player rely on, checked against every synthesizer. The speech
// engine's worker must not be running: espeak-ng is one synthesizer per process.

namespace {

struct Backend {
    const char* name;
    std::function<std::unique_ptr<SynthBackend>()> create;
    QString voice;
};

// Lets gtest print a Backend parameter by its name.
void PrintTo(const Backend& backend, std::ostream* os)
{
    *os << backend.name;
}

// Each entry gives a name, a factory and the voice id passed to every synthesize call.
const Backend kBackends[] = {
    {"espeak", [] { return std::unique_ptr<SynthBackend>(EspeakBackend::create(nullptr)); }, "gmw/en-US"},
    {"flite", [] { return std::unique_ptr<SynthBackend>(FliteBackend::create()); }, "slt"},
    {"fake", [] { return std::unique_ptr<SynthBackend>(std::make_unique<FakeBackend>()); }, "tone"},
};

// Everything one synthesize() call hands out, and in which order.
class Recorder : public SynthOutput
{
public:
    struct Word {
        std::int64_t sample;
        int position, length;
        std::int64_t heardBefore;  // samples handed out before the event
    };

    // Refuses audio once this many samples have been taken.
    explicit Recorder(std::int64_t limit = INT64_MAX) : m_limit(limit) {}

    void begin(int rate) override
    {
        ++begins;
        sampleRate = rate;
        // Sticky: true once any audio, word or phoneme has arrived before a begin.
        eventBeforeBegin = eventBeforeBegin || !pcm.empty() || !words.empty() || phonemes > 0;
    }
    bool audio(const std::int16_t* samples, int count) override
    {
        if (refused)
            ++callsAfterRefusal;
        // The limit is checked before appending, so the call that crosses it is kept whole: with
        // limit 4000 and pieces of 3000, 6000 samples are stored before the third call is refused.
        if (std::int64_t(pcm.size()) >= m_limit) {
            refused = true;
            return false;
        }
        pcm.insert(pcm.end(), samples, samples + count);
        return true;
    }
    void word(std::int64_t sample, int position, int length) override
    {
        // heardBefore is the samples handed out so far, used to check that word events come before
        // their sound.
        words.push_back({sample, position, length, std::int64_t(pcm.size())});
    }
    void phoneme(std::int64_t, const QString&) override { ++phonemes; }

    // 0 when begin never came.
    double seconds() const { return sampleRate > 0 ? double(pcm.size()) / sampleRate : 0; }
    QStringList said(const QString& text) const
    {
        QStringList list;
        for (const Word& w : words)
            list.append(text.mid(w.position, w.length));
        return list;
    }

    int begins = 0;
    int sampleRate = 0;
    bool eventBeforeBegin = false;
    std::vector<std::int16_t> pcm;
    std::vector<Word> words;
    int phonemes = 0;
    bool refused = false;
    int callsAfterRefusal = 0;

private:
    std::int64_t m_limit;
};

// The median pitch of the voiced stretches, by autocorrelation over 60..500 Hz.
double medianPitchHz(const std::vector<std::int16_t>& pcm, int rate)
{
    // At 16000 Hz the frame is 640 samples, 40 ms, and lags run from 32 to 266 samples, for 500
    // down to 60 Hz.
    const int frame = rate / 25;
    const int minLag = rate / 500;
    const int maxLag = rate / 60;
    double loudest = 0;
    // First pass finds the loudest sample, the reference for skipping quiet frames.
    for (std::size_t at = 0; at + std::size_t(frame + maxLag) < pcm.size(); at += std::size_t(frame))
        for (int k = 0; k < frame; ++k)
            loudest = std::max(loudest, std::abs(double(pcm[at + std::size_t(k)])));
    std::vector<double> pitches;
    // Frames overlap by half: each starts half a frame after the last.
    for (std::size_t at = 0; at + std::size_t(frame + maxLag) < pcm.size(); at += std::size_t(frame / 2)) {
        const std::int16_t* x = pcm.data() + at;
        double energy = 0;
        for (int k = 0; k < frame; ++k)
            energy += double(x[k]) * x[k];
        // Frames whose RMS is below a tenth of the loudest sample are skipped.
        if (std::sqrt(energy / frame) < 0.1 * loudest)
            continue;
        double best = 0;
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0, shifted = 0;
            for (int k = 0; k < frame; ++k) {
                sum += double(x[k]) * x[k + lag];
                shifted += double(x[k + lag]) * x[k + lag];
            }
            // Normalized correlation between the frame and its shifted copy; the added 1 keeps the
            // division defined when both are silent.
            const double r = sum / std::sqrt(energy * shifted + 1);
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        // Only clearly periodic frames give a pitch, rate over lag: at 16000 Hz a best lag of 100
        // gives 160 Hz.
        if (best > 0.6)
            pitches.push_back(double(rate) / bestLag);
    }
    if (pitches.empty())
        return 0;
    // With an even count this takes the upper of the two middle values.
    std::nth_element(pitches.begin(), pitches.begin() + std::ptrdiff_t(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

const QString kSentence = "The quick brown fox jumps over the lazy dog.";

class SynthBackendContract : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        m_backend = GetParam().create();
        ASSERT_TRUE(m_backend);
    }

    Recorder say(const QString& text, SynthParams params = {}, std::int64_t limit = INT64_MAX, bool* ok = nullptr)
    {
        Recorder recorder(limit);
        const bool result = m_backend->synthesize(GetParam().voice, text, params, recorder);
        if (ok)
            *ok = result;
        return recorder;
    }

    std::unique_ptr<SynthBackend> m_backend;
};

} // namespace

TEST_P(SynthBackendContract, SaysATextWithItsWordsInOrderInsideTheSound)
{
    const std::vector<SynthVoice> voices = m_backend->voices();
    // The voice the contract uses must be among the listed voices.
    const auto voice = std::find_if(voices.begin(), voices.end(), [](const SynthVoice& v) { return v.id == GetParam().voice; });
    ASSERT_NE(voice, voices.end());
    for (const SynthVoice& v : voices) {
        SCOPED_TRACE(v.id.toStdString());
        EXPECT_FALSE(v.name.isEmpty());
        EXPECT_FALSE(v.language.isEmpty());
        EXPECT_GT(v.sampleRate, 0);
        EXPECT_GT(v.pitchHz, 0);
    }

    bool ok = false;
    const Recorder r = say(kSentence, {}, INT64_MAX, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.begins, 1);
    EXPECT_FALSE(r.eventBeforeBegin);
    // The worker makes pauses at the rate the voice reports.
    EXPECT_EQ(r.sampleRate, voice->sampleRate);
    EXPECT_GT(r.seconds(), 0.5);
    EXPECT_LT(r.seconds(), 6.0);
    EXPECT_GT(rms(r.pcm), 0.01);
    // The word positions must pick out exactly the nine words, without the full stop.
    EXPECT_EQ(r.said(kSentence), QStringList({"The", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog"}));
    for (std::size_t i = 0; i < r.words.size(); ++i) {
        SCOPED_TRACE(i);
        // Events come before the samples they mark, and mark samples that are produced.
        EXPECT_LE(r.words[i].heardBefore, r.words[i].sample);
        EXPECT_LT(r.words[i].sample, std::int64_t(r.pcm.size()));
        if (i > 0)
            EXPECT_GT(r.words[i].sample, r.words[i - 1].sample);
    }
    // Every word holds at least one phoneme, and some more than one.
    EXPECT_GT(r.phonemes, int(r.words.size()));
}

TEST_P(SynthBackendContract, RateAndPitchActAcrossTheProgramsRangeAndAreHeldBeyondIt)
{
    // Speed and pitch of the engine window span these factors.
    const double slowest = 30 / 170.0, fastest = 510 / 170.0;
    const double normal = say(kSentence).seconds();
    const double slow = say(kSentence, {slowest, 1.0}).seconds();
    const double fast = say(kSentence, {fastest, 1.0}).seconds();
    EXPECT_GT(slow, 1.5 * normal);
    EXPECT_LT(fast, 0.7 * normal);
    // Far outside, the synthesizer holds to its own range.
    const double absurdlyFast = say(kSentence, {100.0, 1.0}).seconds();
    const double absurdlySlow = say(kSentence, {0.01, 1.0}).seconds();
    // Rate 100 and 0.01 must sound no faster or slower than the backend's own limits allow, yet
    // still produce speech.
    EXPECT_LT(absurdlyFast, fast * 1.2);
    EXPECT_GT(absurdlyFast, 0.1);
    EXPECT_GT(absurdlySlow, slow * 0.8);
    EXPECT_LT(absurdlySlow, 10 * normal);

    const Recorder low = say(kSentence, {1.0, 0.7});
    const Recorder high = say(kSentence, {1.0, 1.4});
    const double lowHz = medianPitchHz(low.pcm, low.sampleRate);
    const double highHz = medianPitchHz(high.pcm, high.sampleRate);
    EXPECT_GT(lowHz, 50);
    // The factors differ by 2, but only a rise of 25% in measured pitch is required.
    EXPECT_GT(highHz, 1.25 * lowHz);
    for (double pitch : {0.01, 100.0}) {
        SCOPED_TRACE(pitch);
        const Recorder extreme = say(kSentence, {1.0, pitch});
        EXPECT_GT(rms(extreme.pcm), 0.01);
        // Even extreme pitches must still say all nine words.
        EXPECT_EQ(extreme.words.size(), 9u);
    }
}

TEST_P(SynthBackendContract, RefusedSoundStopsALongTextAndTheNextTextIsWhole)
{
    const QString longText = QString("This goes on and on, sentence after sentence. ").repeated(10);
    // 4000 samples is a fraction of a second at these rates, so the text stops long before its
    // end.
    const Recorder stopped = say(longText, {}, 4000);
    EXPECT_TRUE(stopped.refused);
    // After audio returns false the backend must not call it again.
    EXPECT_EQ(stopped.callsAfterRefusal, 0);
    EXPECT_LT(stopped.seconds(), 2.0);

    // The same backend then says a full sentence: refusal leaves nothing behind.
    const Recorder next = say(kSentence);
    EXPECT_EQ(next.words.size(), 9u);
    EXPECT_GT(next.seconds(), 0.5);
}

TEST_P(SynthBackendContract, TextWithoutWordsFailsNothingAndSaysLittle)
{
    // Empty, blank and punctuation-only texts.
    for (const QString& text : {QString(), QString("   "), QString("..."), QString("?! -")}) {
        SCOPED_TRACE(text.toStdString());
        bool ok = false;
        const Recorder r = say(text, {}, INT64_MAX, &ok);
        EXPECT_TRUE(ok);
        EXPECT_LT(r.seconds(), 1.0);
        // flite reports a lone punctuation mark as a word; it must still lie inside the text.
        for (const Recorder::Word& w : r.words)
            EXPECT_TRUE(w.position >= 0 && w.length >= 0 && w.position + w.length <= text.size());
    }
}

// The prefix is empty; each instance is named after its backend.
INSTANTIATE_TEST_SUITE_P(, SynthBackendContract, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });
