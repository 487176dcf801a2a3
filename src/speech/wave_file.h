#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <sndfile.h>
#include <vector>

struct SoundFileCloser {
    void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

// Writes a 16-bit PCM mono WAV into a temporary file beside its destination and moves it
// into place only when complete, so a broken or abandoned recording never looks finished.
// Destroying an uncommitted writer removes the temporary file.
class WaveFileWriter
{
public:
    // Creates the temporary file now, so that a destination that cannot be written is
    // known at once; nullptr and the reason otherwise.
    static std::unique_ptr<WaveFileWriter> create(const QString& path, QString* error);
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    bool open(int sampleRate, QString* error);
    bool write(const std::int16_t* samples, std::int64_t count, QString* error);
    // Closes the file and renames it to the destination (replacing what was there).
    bool commit(QString* error);

    const QString& path() const { return m_path; }

private:
    WaveFileWriter(QString path, QString temporaryPath);

    QString m_path;
    QString m_temporaryPath;
    SoundFile m_file;
    bool m_committed = false;
};

// A sound file read as 16-bit mono (channels mixed).
struct DecodedWave {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Any format libsndfile reads; nullopt and the reason when it cannot be read.
std::optional<DecodedWave> readWaveFile(const QString& path, QString* error);
