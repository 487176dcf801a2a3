#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class AudioOutput;
class QObject;
class QString;

// Qt Multimedia lives in a module beside the program (lexorama-audio.so), opened at the first
// sound: linking it, and the sound server's client library it brings, would cost every start
// its loading before the window shows. Everything of it that the program uses is here.
// Call on the user interface thread: the objects made live there.
struct AudioModule {
    // True when the desktop has an audio output. Qt 6.4 fixes the device list when first asked.
    bool (*hasDevice)();
    // An output on the desktop's sound server; the caller owns it.
    AudioOutput* (*createOutput)();
    // Starts 16-bit interleaved samples (copied) on the default output; the playing sound, or
    // nullptr when the output did not start.
    QObject* (*playPcm)(const std::int16_t* samples, std::size_t count, int sampleRate, int channels);
    // Silences a sound playPcm() started and lets it go.
    void (*stopPcm)(QObject* sound);
};

// What the module exports; it answers nullptr to a program of another version.
constexpr int kAudioModuleVersion = 1;
constexpr const char* kAudioModuleFile = "lexorama-audio.so";
constexpr const char* kAudioModuleEntry = "lexorama_audio_module";
using AudioModuleEntry = const AudioModule* (*)(int version);

// The module in `folder`, or nullptr (with a warning) when it is missing or does not fit.
const AudioModule* loadAudioModule(const QString& folder);
// The module beside the program, opened at the first call; nullptr when it cannot be.
const AudioModule* audioModule();
// Where audioModule() looks instead of the program's folder (tests); before its first call.
void setAudioModuleFolder(const QString& folder);

// A program holds the module back until its window is drawn: what would sound before that
// (a character's arrival) waits for the release instead of opening it. Not held, the first
// use opens it.
void holdAudioModule();
bool audioModuleHeld();
// Opens the module and runs what waited, on the user interface thread.
void releaseAudioModule();
// Runs `then` at the release unless `context` is gone by then.
void afterAudioModuleRelease(QObject* context, std::function<void()> then);
