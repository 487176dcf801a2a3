/*
 * Synthesises the character's sound effects as complete in-memory WAV files. The bell effects list
 * notes, and bells() mixes them into a floating-point buffer at 22050 samples per second; the pop
 * fills its buffer directly. wav() fades and normalises that buffer and wraps it in a 44-byte PCM
 * header using the little-endian put16 and put32 helpers.
 */
#include "chimes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note
{
    double start;  // seconds
    double freq;
    double gain;
    // The envelope is exp(-t / decay), so after one decay time a note is at about 37% of its
    // start.
    double decay;  // seconds to fall by 1/e
};

// A bell: a few inharmonic partials, each dying away faster than the one below.
std::vector<double> bells(const std::vector<Note>& notes, double seconds)
{
    // The output length is fixed by seconds. Any note still ringing at the end is cut off, and a
    // note starting past the end adds nothing.
    std::vector<double> out(std::size_t(seconds * kRate), 0.0);
    // Each row is a frequency ratio and a gain. Because the ratio also divides the decay time, the
    // 2.76× partial fades 2.76 times faster than the fundamental.
    const double partials[][2] = {{1.0, 1.0}, {2.76, 0.35}, {5.4, 0.12}};
    for (const Note& n : notes) {
        // For example, a note starting at 0.09 s begins at sample 1984, since 0.09 × 22050 =
        // 1984.5 is truncated.
        const std::size_t first = std::size_t(n.start * kRate);
        for (std::size_t i = first; i < out.size(); ++i) {
            const double t = double(i - first) / kRate;
            // A 4 ms linear attack (about 88 samples) keeps each note from starting with a click.
            const double attack = std::min(1.0, t / 0.004);
            for (const auto& p : partials)
                out[i] += n.gain * p[1] * attack * std::exp(-t * p[0] / n.decay) * std::sin(2 * kPi * n.freq * p[0] * t);
        }
    }
    return out;
}

// Writes the low byte first, giving the little-endian order the WAV format uses.
void put16(std::vector<std::uint8_t>& b, unsigned v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, unsigned v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Samples are taken by value, so fading changes a local copy.
std::vector<std::uint8_t> wav(std::vector<double> samples, double peak)
{
    // Fade the tail so the sound never ends on a click, then normalise to a gentle level.
    const std::size_t fade = std::min<std::size_t>(samples.size(), kRate / 20);
    // At i = 0 the last sample is multiplied by 0, and the gain rises linearly over the final
    // kRate/20 = 1102 samples (50 ms). Shorter buffers fade over their whole length.
    for (std::size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= double(i) / fade;
    // Starting at a tiny positive value avoids a division by zero when the buffer is silent.
    double max = 1e-9;
    for (double s : samples)
        max = std::max(max, std::abs(s));
    std::vector<std::uint8_t> b;
    const unsigned dataBytes = unsigned(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
    // sample data.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kRate);
    // Byte rate is 44100, from 22050 samples per second times 2 bytes each. The 2 below is the
    // block align, and 16 is the bits per sample.
    put32(b, kRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (double s : samples) {
        // The loudest sample maps to peak times full scale. For example, a peak of 0.35 gives
        // about ±11468.
        const long v = std::lround(s / max * peak * 32767.0);
        // The value is clamped to the int16 range and then reinterpreted as uint16, so negative
        // samples are written in two's complement.
        put16(b, unsigned(std::uint16_t(std::int16_t(std::clamp(v, -32768L, 32767L)))));
    }
    return b;
}

} // namespace

std::vector<std::uint8_t> appearChime()
{
    // C6 E6 G6 C7
    return wav(bells({{0.00, 1046.5, 0.8, 0.35}, {0.09, 1318.5, 0.7, 0.35}, {0.18, 1568.0, 0.7, 0.4}, {0.27, 2093.0, 0.6, 0.5}}, 1.0), 0.35);
}

std::vector<std::uint8_t> vanishChime()
{
    // Same notes as appearChime in reverse order, with slightly shorter decays on the high notes
    // and a longer one on the last, low note.
    return wav(bells({{0.00, 2093.0, 0.6, 0.3}, {0.09, 1568.0, 0.7, 0.3}, {0.18, 1318.5, 0.7, 0.35}, {0.27, 1046.5, 0.8, 0.45}}, 1.0), 0.35);
}

std::vector<std::uint8_t> magicSparkle()
{
    std::vector<Note> notes;
    // The pitches are not in ascending order, so the shimmer jumps around instead of climbing.
    const double scale[] = {2349.3, 2637.0, 3136.0, 3520.0, 2793.8, 3951.1, 3136.0, 4186.0};
    for (int i = 0; i < 8; ++i)
        notes.push_back({i * 0.045, scale[i], 0.5 + 0.05 * (i % 3), 0.18});
    return wav(bells(notes, 0.75), 0.28);
}

std::vector<std::uint8_t> softPop()
{
    // Produces 0.12 s, which is 2646 samples.
    std::vector<double> s(std::size_t(0.12 * kRate));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // At the end of the buffer (t = 0.12 s) the sweep is at 300 Hz.
        const double f = 900 - 5000 * t;  // a quick downward sweep
        // Phase is accumulated sample by sample, so the pitch heard follows f even while f
        // changes. Computing sin(2πft) directly would not do that.
        phase += 2 * kPi * std::max(f, 200.0) / kRate;
        // The sine is shaped by a 25 ms exponential decay and a 2 ms linear attack.
        s[i] = std::sin(phase) * std::exp(-t / 0.025) * std::min(1.0, t / 0.002);
    }
    return wav(s, 0.3);
}
