/*
 * Writes recordings into a temporary file beside their destination and reads sound files back as
 * 16-bit mono samples. A writer is used in order: create makes the temporary file and gives it its
 * final mode, open starts libsndfile on it at a sample rate, write appends samples, and commit
 * closes the file and renames it over the destination. The destructor removes the temporary file
 * unless commit got as far as the rename. readWaveFile decodes whatever libsndfile can open and
 * averages all channels into one.
 */
#include "speech/wave_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Used only for the warning when the temporary file's mode cannot be set.
Q_LOGGING_CATEGORY(lcWave, "speech.wave")

namespace {

// The process's umask, read without changing it (umask() can only be read by setting it,
// which would race with files other threads create).
mode_t currentUmask()
{
    // Without this file, or without a usable line in it, the function falls back to 022.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The value after "Umask:" is octal with blanks around it, so "\t0022" parses as
                // 022, which is 18 in decimal.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022;
}

} // namespace

std::unique_ptr<WaveFileWriter> WaveFileWriter::create(const QString& path, QString* error)
{
    const QFileInfo info(path);
    // An empty path or an existing directory cannot become a recording.
    if (path.isEmpty() || info.isDir()) {
        if (error)
            *error = QStringLiteral("No file name for the recording");
        return nullptr;
    }
    // For "/rec/a.wav" the template gives "/rec/.a.wav.XXXXXX.part", with the Xs replaced by
    // random characters. Keeping it in the same directory lets commit rename it, since rename()
    // cannot move a file to another file system.
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.part"));
    // The file must outlive this QTemporaryFile object, which is destroyed on return; the writer's
    // destructor deletes it instead.
    temporary.setAutoRemove(false);
    if (!temporary.open()) {
        if (error)
            *error = QStringLiteral("Cannot create %1: %2").arg(path, temporary.errorString());
        return nullptr;
    }
    // A temporary file is private to its owner; the recording gets the mode of the file it
    // replaces, or what the umask gives a new file, as any other saved file.
    struct stat existing {};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
    // With no existing file and a umask of 022, the mode is 0666 & ~022 = 0644.
    const mode_t mode = ::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &existing) == 0
                            ? existing.st_mode & 07777
                            : 0666 & ~currentUmask();
    // A failure only logs, and the recording keeps the temporary file's private mode.
    if (::fchmod(temporary.handle(), mode) != 0)
        qCWarning(lcWave) << "cannot set the mode of" << temporary.fileName() << std::strerror(errno);
    // The QTemporaryFile closes its handle when it goes out of scope; open later reaches the file
    // again by its path.
    return std::unique_ptr<WaveFileWriter>(new WaveFileWriter(info.absoluteFilePath(), temporary.fileName()));
}

WaveFileWriter::WaveFileWriter(QString path, QString temporaryPath)
    : m_path(std::move(path)), m_temporaryPath(std::move(temporaryPath))
{
}

WaveFileWriter::~WaveFileWriter()
{
    // The sound file is closed before its file is removed.
    m_file.reset();
    if (!m_committed)
        QFile::remove(m_temporaryPath);
}

// Must come before write, which fails without a message while no file is open. Calling it again
// closes any earlier handle through reset.
bool WaveFileWriter::open(int sampleRate, QString* error)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // With a null handle, sf_strerror reports why the last sf_open failed.
    m_file.reset(sf_open(QFile::encodeName(m_temporaryPath).constData(), SFM_WRITE, &info));
    if (!m_file) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_path, QString::fromUtf8(sf_strerror(nullptr)));
        return false;
    }
    return true;
}

bool WaveFileWriter::write(const std::int16_t* samples, std::int64_t count, QString* error)
{
    if (!m_file)
        return false;
    // count is in samples, which with one channel is also frames; a short write counts as a
    // failure.
    if (sf_write_short(m_file.get(), samples, count) != count) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_path, QString::fromUtf8(sf_strerror(m_file.get())));
        return false;
    }
    return true;
}

bool WaveFileWriter::commit(QString* error)
{
    // A text without sound still leaves a valid, empty recording.
    if (!m_file && !open(22050, error))
        return false;
    // The header sizes are written on close.
    const int closed = sf_close(m_file.release());
    // m_committed stays false, so the destructor still removes the temporary file.
    if (closed != 0) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_path, QString::fromUtf8(sf_error_number(closed)));
        return false;
    }
    // rename() replaces an existing destination in one step.
    if (std::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Set only once the rename has succeeded, so the destructor then leaves the destination alone.
    m_committed = true;
    return true;
}

std::optional<DecodedWave> readWaveFile(const QString& path, QString* error)
{
    SF_INFO info{};
    // The SoundFile closes the handle on every return.
    SoundFile file(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file) {
        if (error)
            *error = QString::fromUtf8(sf_strerror(nullptr));
        return std::nullopt;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        if (error)
            *error = QStringLiteral("No sound in %1").arg(path);
        return std::nullopt;
    }
    DecodedWave wave;
    wave.sampleRate = info.samplerate;
    // Read as float: reading a float file as shorts gives unscaled values.
    constexpr sf_count_t kFrames = 4096;
    // One buffer holds kFrames interleaved frames, for example 8192 floats for stereo.
    std::vector<float> buffer(std::size_t(kFrames * info.channels));
    sf_count_t got = 0;
    // The loop ends at the first call that yields no frames, and whatever was read up to then is
    // returned.
    while ((got = sf_readf_float(file.get(), buffer.data(), kFrames)) > 0) {
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c)
                sum += buffer[std::size_t(f * info.channels + c)];
            // For stereo, 0.8 and 0.4 average to 0.6, which becomes lround(19660.2) = 19660. The
            // clamp keeps float input beyond ±1.0 inside the 16-bit range.
            const float mono = std::clamp(sum / float(info.channels), -1.0f, 1.0f);
            wave.samples.push_back(std::int16_t(std::lround(mono * 32767.0f)));
        }
    }
    return wave;
}
