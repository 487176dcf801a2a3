/*
 * Provides a silent output that keeps real-time pace, and the process-wide loading of the audio
 * module. createDefaultAudioOutput asks hasAudioDevice, which opens the module through audioModule
 * and asks it for a device, each only once per process; when either answer is no, the null output
 * is returned. holdAudioModule and afterAudioModuleRelease queue callbacks with a guarded context,
 * and releaseAudioModule clears the hold, opens the module, then runs the callbacks whose context
 * still exists. setAudioModuleFolder only has an effect before the first audioModule call.
 */
#include "speech/audio_output.h"

#include "speech/audio_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <dlfcn.h>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcAudio, "speech.audio")

namespace {

// What the null output pretends to buffer, like a sound server would.
constexpr double kNullBufferSeconds = 0.2;

} // namespace

NullAudioOutput::NullAudioOutput(std::function<qint64()> nowNs) : m_now(std::move(nowNs))
{
    if (!m_now) {
        m_clock.start();
        m_now = [this] { return m_clock.nsecsElapsed(); };
    }
}

bool NullAudioOutput::start(int sampleRate)
{
    m_rate = sampleRate;
    m_written = 0;
    m_played = 0;
    // The clock starts from here, so time before start() never counts as played.
    m_lastNs = m_now();
    return sampleRate > 0;
}

std::int64_t NullAudioOutput::write(const std::int16_t*, std::int64_t count)
{
    // Room is what a buffer of 0.2 s past the played point still holds: at 22050 Hz with 1000
    // played and 5000 written, room is 1000 + 4410 - 5000 = 410, so a write of 1000 takes 410.
    const std::int64_t room = std::int64_t(playedSamples() + kNullBufferSeconds * m_rate) - m_written;
    const std::int64_t n = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(room, 0));
    m_written += n;
    return n;
}

std::int64_t NullAudioOutput::playedSamples()
{
    if (m_rate <= 0)
        return 0;
    const qint64 now = m_now();
    // Moving the last time forward while paused drops the paused span, so resuming goes on from
    // the same sample.
    if (m_paused) {
        m_lastNs = now;
        return std::int64_t(m_played);
    }
    // An underrun does not count as played: the clock only runs while there is sound.
    m_played = std::min(double(m_written), m_played + double(now - m_lastNs) * m_rate / 1e9);
    m_lastNs = now;
    return std::int64_t(m_played);
}

void NullAudioOutput::stop()
{
    // With the rate at 0, playedSamples() answers 0 and write() finds no room until start() is
    // called again.
    m_rate = 0;
}

void NullAudioOutput::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    playedSamples();  // what was heard up to now counts
    m_paused = paused;
}

namespace {

QString& moduleFolder()
{
    // Empty means the program's own folder.
    static QString folder;
    return folder;
}

struct Hold {
    bool held = false;
    // The guarded pointer turns null when its object is destroyed, so a callback whose context is
    // gone is skipped at release.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

Hold& hold()
{
    static Hold hold;
    return hold;
}

} // namespace

const AudioModule* loadAudioModule(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kAudioModuleFile)));
    // Never closed: its outputs and sounds may outlive any owner here.
    void* library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCWarning(lcAudio) << "no sound, the audio module did not load:" << dlerror();
        return nullptr;
    }
    const auto entry = reinterpret_cast<AudioModuleEntry>(dlsym(library, kAudioModuleEntry));
    // A missing symbol and a version the module declines both end as nullptr.
    const AudioModule* module = entry ? entry(kAudioModuleVersion) : nullptr;
    if (!module)
        qCWarning(lcAudio) << "no sound, the audio module does not fit this program:" << path;
    return module;
}

void setAudioModuleFolder(const QString& folder)
{
    moduleFolder() = folder;
}

const AudioModule* audioModule()
{
    // Initialised once at the first call, failure included: later folder changes or retries do not
    // load again.
    static const AudioModule* const module =
        loadAudioModule(moduleFolder().isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder());
    return module;
}

bool hasAudioDevice()
{
    // Cached for the process; without a module hasDevice is never asked.
    static const bool has = audioModule() && audioModule()->hasDevice();
    return has;
}

void holdAudioModule()
{
    hold().held = true;
}

bool audioModuleHeld()
{
    return hold().held;
}

void releaseAudioModule()
{
    hold().held = false;
    hasAudioDevice();
    // The list is taken whole before any callback runs, so a callback registered during the loop
    // lands in the new list and waits for a later release.
    for (auto& [context, then] : std::exchange(hold().waiting, {}))
        if (context)
            then();
}

void afterAudioModuleRelease(QObject* context, std::function<void()> then)
{
    hold().waiting.emplace_back(context, std::move(then));
}

std::unique_ptr<AudioOutput> createDefaultAudioOutput()
{
    // The output made by the module is owned by the returned pointer.
    if (hasAudioDevice())
        return std::unique_ptr<AudioOutput>(audioModule()->createOutput());
    return std::make_unique<NullAudioOutput>();
}
