/*
 * Produces a predictable synthesis for tests. The text is split into words of letters and digits,
 * and each word is a sine tone at the voice's pitch times the clamped pitch factor. Silences part
 * the words and, unless trimmed, come before and after the text. Samples go out through a Writer
 * in blocks of about 10 ms, and its running sample count times every word and phoneme event. A
 * refusal from the output ends the call early but still returns true; only an unknown voice
 * returns false.
 */
#include "speech/fake/fake_backend.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Word {
    int position;
    int length;
};

// Letters and digits between blanks: punctuation around a word is not said as part of it.
std::vector<Word> wordsOf(const QString& text)
{
    std::vector<Word> words;
    int i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        int end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        int start = i;
        int stop = end;
        // Trims punctuation from both ends of the run between blanks, so "(hello)," at 0 gives
        // position 1 and length 5; a run of only punctuation is dropped.
        while (start < stop && !text[start].isLetterOrNumber())
            ++start;
        while (stop > start && !text[stop - 1].isLetterOrNumber())
            --stop;
        if (stop > start)
            words.push_back({start, stop - start});
        // Goes on from the end of the run, not from the trimmed stop, so trailing punctuation is
        // not scanned again.
        i = end;
    }
    return words;
}

double rateOf(const SynthParams& params)
{
    // A zero or negative rate is held at 0.25, so the divisions in wordSamples and gapSamples
    // never divide by zero.
    return std::clamp(params.rate, FakeBackend::kMinRate, FakeBackend::kMaxRate);
}

// Hands out samples in blocks of 10 ms, as a synthesizer streams, so that a refusal
// stops the text within one block.
class Writer
{
public:
    // At 16000 samples per second a block is 160 samples; a rate below 100 still gives blocks of
    // one sample.
    Writer(SynthOutput& output, int sampleRate) : m_output(output), m_block(std::max(1, sampleRate / 100)) {}

    bool silence(int count) { return write(count, 0); }
    bool tone(int count, double cyclesPerSample) { return write(count, cyclesPerSample); }
    std::int64_t at() const { return m_at; }

private:
    bool write(int count, double cyclesPerSample)
    {
        std::vector<std::int16_t> block;
        for (int done = 0; done < count;) {
            const int n = std::min(m_block, count - done);
            block.resize(std::size_t(n));
            // The phase counts from the start of this tone, not of the block, so a tone split
            // across blocks stays continuous; cyclesPerSample 0 writes zeros.
            for (int k = 0; k < n; ++k)
                block[std::size_t(k)] = cyclesPerSample > 0
                    ? std::int16_t(std::lround(FakeBackend::kAmplitude
                                               * std::sin(2 * std::numbers::pi * cyclesPerSample * double(done + k))))
                    : std::int16_t(0);
            // On a refusal m_at counts only the blocks accepted before it.
            if (!m_output.audio(block.data(), n))
                return false;
            done += n;
            m_at += n;
        }
        return true;
    }

    SynthOutput& m_output;
    int m_block;
    std::int64_t m_at = 0;
};

} // namespace

std::vector<SynthVoice> FakeBackend::defaultVoices()
{
    return {{QStringLiteral("tone"), QStringLiteral("Test tone"), QStringLiteral("en-us"), 220, 0, 16000}};
}

int FakeBackend::wordSamples(int sampleRate, const SynthParams& params)
{
    // At 16000 samples per second and rate 1 a word is 1600 samples; at rate 2 it is 800. A gap
    // works the same way: 400 samples at rate 1.
    return int(std::lround(kWordSeconds * sampleRate / rateOf(params)));
}

int FakeBackend::gapSamples(int sampleRate, const SynthParams& params)
{
    return int(std::lround(kGapSeconds * sampleRate / rateOf(params)));
}

bool FakeBackend::synthesize(const QString& voiceId, const QString& text, const SynthParams& params,
                             SynthOutput& output)
{
    const auto voice = std::find_if(m_voices.begin(), m_voices.end(), [&](const SynthVoice& v) { return v.id == voiceId; });
    if (voice == m_voices.end())
        return false;
    const int rate = voice->sampleRate;
    // A 220 Hz voice at pitch 2 gives 440 Hz; the factor is held to 0.25..4 before multiplying.
    const double hz = voice->pitchHz * std::clamp(params.pitch, kMinPitch, kMaxPitch);
    const int word = wordSamples(rate, params);
    const int gap = gapSamples(rate, params);
    const QString pause = QString::fromUtf16(kPausePhoneme);

    output.begin(rate);
    Writer writer(output, rate);
    // Either trim flag drops the opening silence; only trimEnd drops the closing one.
    if (!params.trimStart && !params.trimLeading) {
        output.phoneme(writer.at(), pause);
        // A refusal ends the text but is not a failure, so true is returned.
        if (!writer.silence(gap))
            return true;
    }
    const std::vector<Word> words = wordsOf(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            output.phoneme(writer.at(), pause);
            if (!writer.silence(gap))
                return true;
        }
        // Both events carry the sample at which the tone will start, sent before any of its
        // samples.
        output.word(writer.at(), words[i].position, words[i].length);
        output.phoneme(writer.at(), QString::fromUtf16(kWordPhoneme));
        // hz / rate is cycles per sample: 220 / 16000 = 0.01375.
        if (!writer.tone(word, hz / rate))
            return true;
    }
    if (!params.trimEnd) {
        output.phoneme(writer.at(), pause);
        // A refusal here is ignored, since nothing follows this silence.
        writer.silence(gap);
    }
    return true;
}
