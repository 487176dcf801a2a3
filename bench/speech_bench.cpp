#include "common/event_wait.h"
#include "bench.h"

#include "platform/speech_control.h"
#include "speech/audio_output.h"
#include "speech/character_voice.h"
#include "speech/speech_engine.h"
#include "speech/speech_tags.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <mutex>

namespace {

// An English text of the wanted length: the GPL where it is installed, else a made-up one.
QString englishText(int length)
{
    QString text;
    QFile gpl("/usr/share/common-licenses/GPL-3");
    if (gpl.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(gpl.readAll());
    if (text.isEmpty())
        text = QStringLiteral("The quick brown fox jumps over the lazy dog, again and again. ");
    while (text.size() < length)
        text += text;
    return text.left(length);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int engineWithVoice(const SpeechEngine& engine, const QString& id)
{
    for (int i = 1; i <= engine.catalog().count(); ++i)
        if (engine.catalog().engine(i)->voice.id == id)
            return i;
    return 0;
}

// A null output that notes when the first sound would be heard: the first sample above a
// whisper, counted from when playing began at the first write (silence before it is waited
// through like sound).
class TimedOutput : public NullAudioOutput
{
public:
    explicit TimedOutput(qint64* firstNs, const QElapsedTimer* clock) : m_firstNs(firstNs), m_clock(clock) {}
    bool start(int sampleRate) override
    {
        m_rate = sampleRate;
        return NullAudioOutput::start(sampleRate);
    }
    std::int64_t write(const std::int16_t* s, std::int64_t n) override
    {
        const std::int64_t taken = NullAudioOutput::write(s, n);
        const qint64 now = m_clock->nsecsElapsed();
        if (taken > 0 && m_startNs < 0)
            m_startNs = now;
        for (std::int64_t i = 0; i < taken && *m_firstNs < 0; ++i) {
            if (std::abs(s[i]) > 300)
                *m_firstNs = std::max(now, m_startNs + (m_before + i) * 1'000'000'000 / std::max(1, m_rate));
        }
        m_before += taken;
        return taken;
    }

private:
    qint64* m_firstNs;
    const QElapsedTimer* m_clock;
    int m_rate = 16000;
    qint64 m_startNs = -1;
    std::int64_t m_before = 0;
};

// Time from speak() to the first sound heard, in ms.
double firstAudioMs(const std::shared_ptr<SpeechEngine>& engine, const QString& text, std::uint32_t language)
{
    QElapsedTimer clock;
    qint64 firstNs = -1;
    auto voice = createCharacterVoice(engine, [&] { return std::make_unique<TimedOutput>(&firstNs, &clock); });
    clock.start();
    voice->speak(text, language);
    waitFor([&] { return firstNs >= 0; }, 10000);
    voice->stop();
    return firstNs / 1e6;
}

class CountingSink : public SynthOutput
{
public:
    void begin(int) override {}
    bool audio(const std::int16_t*, int n) override
    {
        produced += n;
        return true;
    }
    void word(std::int64_t, int, int) override {}
    void phoneme(std::int64_t, const QString&) override {}
    void end(bool) override
    {
        std::lock_guard l(mutex);
        endNs = clock.nsecsElapsed();
        ended = true;
    }
    std::atomic<std::int64_t> produced{0};
    std::atomic<bool> ended{false};
    std::mutex mutex;
    qint64 endNs = 0;
    QElapsedTimer clock;
};

} // namespace

LEXORAMA_BENCH(speech)
{
    const auto engine = SpeechEngine::shared();
    const int espeakUs = engineWithVoice(*engine, "gmw/en-US");

    // Recording 30,000 characters against the espeak-ng program, same text and voice.
    {
        QTemporaryDir dir;
        const QString text = englishText(30000);
        QFile input(dir.filePath("text.txt"));
        input.open(QIODevice::WriteOnly);
        input.write(text.toUtf8());
        input.close();
        std::vector<double> ours, cli;
        for (int run = 0; run < 3; ++run) {
            auto control = createSpeechControl(engine);
            bool done = false;
            QObject::connect(control.get(), &SpeechControl::finished, control.get(), [&] { done = true; });
            control->selectEngine(espeakUs);
            control->setOutputWaveFile(dir.filePath("ours.wav"));
            QElapsedTimer t;
            t.start();
            control->speak(text);
            waitFor([&] { return done; }, 120000);
            ours.push_back(t.nsecsElapsed() / 1e6);

            QProcess espeak;
            t.restart();
            espeak.start("espeak-ng", {"-v", "en-us", "-w", dir.filePath("cli.wav"), "-f", input.fileName()});
            espeak.waitForFinished(120000);
            cli.push_back(t.nsecsElapsed() / 1e6);
        }
        {
            auto sink = std::make_shared<CountingSink>();
            sink->clock.start();
            const EngineVoice* v = engine->catalog().engine(espeakUs);
            engine->worker().submit({v->backend, v->voice.id, {}, 1.0, text}, sink);
            waitFor([&] { return sink->ended.load(); }, 100000);
            report("synth_only_30k_ms", sink->endNs / 1e6);
        }
        report("record_30k_ms", median(ours));
        report("espeak_cli_30k_ms", median(cli));
        report("record_vs_espeak_cli_ratio", median(ours) / median(cli));
    }

    // Time to first audio, long against short, for the English voice the character uses
    // (flite) and for espeak-ng (German).
    {
        // Both begin with the same words, so that only the length differs, not the first sound.
        const QString shortText = "Hello you.";
        const QString longText = "Hello you, " + englishText(33000 - 11);
        for (const auto& [suffix, language] : {std::pair{"", 1033u}, std::pair{"_espeak", 1031u}}) {
            std::vector<double> longMs, shortMs;
            for (int run = 0; run < 5; ++run) {
                longMs.push_back(firstAudioMs(engine, longText, language));
                shortMs.push_back(firstAudioMs(engine, shortText, language));
            }
            report(std::string("first_audio_long") + suffix + "_ms", median(longMs));
            report(std::string("first_audio_short") + suffix + "_ms", median(shortMs));
            report(std::string("first_audio_long_vs_short") + suffix + "_ratio", median(longMs) / median(shortMs));
        }
    }

    // Stop requested while a long text is being synthesized: time until the synthesizer
    // has delivered its last samples (the output itself is silenced at once).
    for (const auto& [suffix, number] : {std::pair{"", 1}, std::pair{"_espeak", espeakUs}}) {
        std::vector<double> latency;
        for (int run = 0; run < 5; ++run) {
            auto sink = std::make_shared<CountingSink>();
            sink->clock.start();
            const EngineVoice* v = engine->catalog().engine(number);
            const auto id = engine->worker().submit({v->backend, v->voice.id, {}, 1.0, englishText(33000)}, sink);
            waitFor([&] { return sink->produced > 22050 * (run + 1); }, 10000);
            const qint64 stopNs = sink->clock.nsecsElapsed();
            engine->worker().cancel(id);
            waitFor([&] { return sink->ended.load(); }, 10000);
            std::lock_guard l(sink->mutex);
            latency.push_back((sink->endNs - stopNs) / 1e6);
        }
        report(std::string("reset_latency") + suffix + "_ms", median(latency));
        report(std::string("reset_latency_max") + suffix + "_ms", *std::max_element(latency.begin(), latency.end()));
    }
}

// Reading the tags of a text of the reading's length (31000 characters): tags every few
// words, and a hostile text of nothing but unclosed quotes.
LEXORAMA_BENCH(speech_tags)
{
    QString tagged;
    const QString piece = QStringLiteral(R"(Some words \Pau=10\here \Emp\and \Map="there"="her"\ \Spd=180\\Mrk=3\ )");
    while (tagged.size() < 31000)
        tagged += piece;
    tagged.truncate(31000);
    const QString hostile = QString(R"(\Map=")").repeated(31000 / 6);
    for (const auto& [name, text] : {std::pair{"speech_tags_parse_31k_ms", tagged},
                                     std::pair{"speech_tags_parse_31k_hostile_ms", hostile}}) {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer clock;
            clock.start();
            const SpeechScript script = parseSpeechScript(text);
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        report(name, median(ms));
    }
}
