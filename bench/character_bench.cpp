#include "bench.h"

#include "character/core/character_actor.h"
#include "character/desktop/agent_engine.h"
#include "character/desktop/balloon_window.h"
#include "character/desktop/desktop_stage.h"
#include "speech/character_voice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <vector>

namespace {

const QString kGenie = QStringLiteral(LEXORAMA_FIXTURES_DIR "/acs/Genie.acs");

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Polls until done() holds, up to limitMs; the elapsed time, or -1 when it never did.
template <typename Done>
double msUntil(const QElapsedTimer& since, int limitMs, Done done)
{
    while (!done()) {
        if (since.elapsed() > limitMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return since.nsecsElapsed() / 1e6;
}

QString longText()
{
    const QString sentence = QStringLiteral(
        "The quick brown fox jumps over the lazy dog, and the character reads every word of it aloud. ");
    QString text;
    while (text.size() < 33000)
        text += sentence;
    text.truncate(33000);
    return text;
}

}  // namespace

LEXORAMA_BENCH(character)
{
    AgentEngine engine;
    QString error;
    if (!engine.load("CharacterID", kGenie, &error)) {
        std::fprintf(stderr, "character bench: %s\n", qPrintable(error));
        return;
    }
    EngineCharacter* genie = engine.engineCharacter("CharacterID");
    genie->setLeft(200);
    genie->setTop(200);
    genie->show();
    runEventsFor(3000);  // the Showing animation, then rest
    report("character_rss_mb", residentMb());

    // Idling: one timer per frame of the idle animations, nothing in between.
    const double cpuBefore = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    runEventsFor(10'000);
    report("idle_cpu_percent", 100.0 * (processCpuMs() - cpuBefore) / double(wall.elapsed()));

    // Words and mouths are reported in step with the sound heard, so the first word or
    // sounding phoneme marks the first audio. The voice plays to the null output, which
    // keeps real-time pace: the figures leave out the sound server's own latency.
    genie->voice()->setAudible(false);
    bool heard = false;
    QObject::connect(genie->voice(), &CharacterVoice::wordReached, genie->actor(), [&heard] { heard = true; });
    QObject::connect(genie->voice(), &CharacterVoice::phonemeReached, genie->actor(), [&heard](const QString& p) {
        heard = heard || (p != QLatin1String("pau") && !p.startsWith(u'_') && !p.isEmpty());
    });
    const QString text = longText();
    genie->setBalloonStyle(genie->balloonStyle() | 1u);
    // The median of several: the first after the idling above, the others from rest.
    BalloonWindow& balloon = genie->stage()->balloon();
    std::vector<double> audio, word;
    for (int run = 0; run < 5; ++run) {
        heard = false;
        QElapsedTimer since;
        since.start();
        genie->speak(text);
        audio.push_back(msUntil(since, 20'000, [&] { return heard; }));
        word.push_back(msUntil(since, 20'000, [&] { return balloon.isVisible() && !balloon.shownLines().isEmpty(); }));
        genie->stop();
        runEventsFor(500);
    }
    std::sort(audio.begin(), audio.end());
    std::sort(word.begin(), word.end());
    report("speak_first_audio_ms", audio[audio.size() / 2]);
    report("speak_first_balloon_word_ms", word[word.size() / 2]);
}
