#pragma once

#include <QString>
#include <cstdint>

// Where synthesized sound and its events go, on the speech worker thread: a synthesizer
// writes one text into it, the worker a whole job (into a playback or recording stream).
// Events come before the samples they mark; samples count from the start of what is said.
class SynthOutput
{
public:
    virtual ~SynthOutput() = default;
    // The sample rate, before any samples or events: a synthesizer's in each call that
    // makes sound, the worker's once per job (never for a job with nothing to say).
    virtual void begin(int sampleRate) = 0;
    // False stops the synthesis as soon as it can: nobody wants more, or writing failed.
    virtual bool audio(const std::int16_t* samples, int count) = 0;
    // position and length in UTF-16 units of the text being said
    virtual void word(std::int64_t sample, int position, int length) = 0;
    virtual void phoneme(std::int64_t sample, const QString& name) = 0;

    // The rest comes from the worker only.
    // A bookmark of the text is reached at this sample.
    virtual void bookmark(std::int64_t sample, int mark) { (void)sample, (void)mark; }
    // Once, last. complete is false when the job was cancelled or failed.
    virtual void end(bool complete) { (void)complete; }
    // False holds the job back until SynthWorker::wake(): playback need not run far ahead.
    virtual bool wantsMore() const { return true; }
};
