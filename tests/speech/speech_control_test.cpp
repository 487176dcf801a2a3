/*
 * Tests EngineSpeechControl over the shared engine and over engines built from the fake
 * synthesizer. They cover the engine list, the mapping of speed and pitch to synthesis factors,
 * recording to wave files, speaking aloud, and starting while voices still load. Recording tests
 * check length, loudness, exact samples, failure to create a file, reset mid-recording,
 * replacement of an existing file and file modes. Control wraps a control and logs its progress,
 * finished and failed notifications in order, so a test can compare whole sequences. Checks with
 * sox are skipped where it is not installed.
 */
#include "speech_test_support.h"

#include "common/test_support.h"
#include "speech/engine_speech_control.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Owns a control built from an engine and an output factory, by default the shared engine and a
// NullAudioOutput. The control is also the context of each connection, so the lambdas that write
// to log go away with it.
struct Control {
    std::unique_ptr<SpeechControl> control;
    QStringList log;  // notifications in order

    explicit Control(std::shared_ptr<SpeechEngine> engine = SpeechEngine::shared(),
                     AudioOutputFactory output = [] { return std::make_unique<NullAudioOutput>(); })
        : control(createSpeechControl(std::move(engine), std::move(output)))
    {
        // Only the percent, the third argument, is logged; position and length are ignored.
        QObject::connect(control.get(), &SpeechControl::progress, control.get(),
                         [this](int, int, int c) { log.append(QStringLiteral("progress %1").arg(c)); });
        QObject::connect(control.get(), &SpeechControl::finished, control.get(),
                         [this](int, int, int) { log.append("finished"); });
        QObject::connect(control.get(), &SpeechControl::failed, control.get(),
                         [this](const QString&) { log.append("failed"); });
    }
    bool waitForEnd(int count = 1)
    {
        // Failures count as ends too, so a run that fails stops the wait early; returns false
        // after 60 seconds without enough ends.
        return waitFor([&] { return log.count("finished") + log.count("failed") >= count; }, 60000);
    }
};

// Progress comes first, rises, and ends at 100 before the one end notification.
void expectOrderedNotifications(const QStringList& log)
{
    // At least one progress entry and the finished entry are needed.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.count("finished"), 1);
    EXPECT_EQ(log.last(), "finished");
    int last = -1;
    // Every entry but the last must be a strictly rising progress entry; "progress 21", "progress
    // 50", "progress 100", "finished" passes, while a repeated 100 fails.
    for (int i = 0; i + 1 < log.size(); ++i) {
        ASSERT_TRUE(log[i].startsWith("progress ")) << log[i].toStdString();
        // Skips the 9 characters of "progress ".
        const int percent = log[i].mid(9).toInt();
        EXPECT_GT(percent, last);
        last = percent;
    }
    EXPECT_EQ(last, 100);
}

QStringList leftovers(const QTemporaryDir& dir)
{
    // Hidden files are listed too, so a file a recording leaves behind is counted whether or not
    // its name starts with a dot.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(EngineSpeechControl, ListsTheInterfaceLanguagesFirst)
{
    Control c;
    const int expected[] = {1033, 1031, 1034, 1040, 1049};
    // The shared engine offers 20 engines; the first five must be these languages in this order.
    ASSERT_EQ(c.control->engineCount(), 20);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.control->engineLanguageId(i + 1), expected[i]) << i + 1;
        EXPECT_FALSE(c.control->engineName(i + 1).isEmpty());
    }
    EXPECT_TRUE(c.control->engineName(1).contains("Flite"));
    EXPECT_TRUE(c.control->engineName(2).contains("German"));
}

TEST(EngineSpeechControl, SpeedAndPitchMapMonotonicallyWithNaturalDefaults)
{
    // Speed 170 and pitch 169 are the natural settings and map to factors of exactly 1.0.
    EXPECT_DOUBLE_EQ(EngineSpeechControl::paramsFor(170, 169).rate, 1.0);
    EXPECT_DOUBLE_EQ(EngineSpeechControl::paramsFor(170, 169).pitch, 1.0);
    // Speeds below 30 get the rate of 30, and pitches above 338 get the pitch of 338.
    EXPECT_EQ(EngineSpeechControl::paramsFor(-5, 0).rate, EngineSpeechControl::paramsFor(30, 84).rate);
    EXPECT_EQ(EngineSpeechControl::paramsFor(9999, 9999).pitch, EngineSpeechControl::paramsFor(510, 338).pitch);
    // One step apart still gives different factors: both mappings strictly rise.
    EXPECT_LT(EngineSpeechControl::paramsFor(100, 100).rate, EngineSpeechControl::paramsFor(101, 101).rate);
    EXPECT_LT(EngineSpeechControl::paramsFor(100, 100).pitch, EngineSpeechControl::paramsFor(101, 101).pitch);
}

// The recording of each interface language is speech: sound of the expected length.
TEST(EngineSpeechControl, RecordsEachInterfaceLanguageToAWaveFile)
{
    struct Case {
        int languageId;
        QString text;
    };
    const Case cases[] = {
        {1033, "This recording is made to check that the speech engine writes real speech."},
        {1031, QString::fromUtf8("Diese Aufnahme prüft, dass die Sprachausgabe echte Sprache schreibt.")},
        {1034, QString::fromUtf8("Esta grabación comprueba que el motor de voz escribe voz de verdad.")},
        {1040, QString::fromUtf8("Questa registrazione controlla che il motore vocale scriva una voce vera.")},
    };
    QTemporaryDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.languageId);
        Control c;
        int engine = 0;
        // Engines are numbered 1 to 20; engine stays 0 when no engine has the language, and the
        // assertion below fails.
        for (int i = 1; i <= 20 && !engine; ++i)
            if (c.control->engineLanguageId(i) == k.languageId)
                engine = i;
        ASSERT_NE(engine, 0);
        const QString path = dir.filePath(QStringLiteral("rec-%1.wav").arg(k.languageId));
        c.control->selectEngine(engine);
        c.control->setOutputWaveFile(path);
        // The file set before reset must survive it, since the recording is read from that path
        // below.
        c.control->reset();
        c.control->speak(k.text);
        ASSERT_TRUE(c.waitForEnd());
        expectOrderedNotifications(c.log);

        const auto stat = soxStat(path);
        // soxStat is empty only when sox is missing; the skip ends the test after the first
        // recording.
        if (!stat)
            GTEST_SKIP() << "sox is not installed";
        // About 10 to 18 characters a second at the natural speed.
        const double expected = k.text.size() / 14.0;
        EXPECT_GT(stat->seconds, 0.6 * expected);
        EXPECT_LT(stat->seconds, 1.6 * expected);
        EXPECT_GT(stat->rmsAmplitude, 0.03);
    }
    // Exactly the four recordings remain, with no partial files beside them.
    EXPECT_EQ(leftovers(dir).size(), 4);
}

TEST(EngineSpeechControl, FasterSpeedGivesAShorterRecording)
{
    QTemporaryDir dir;
    double seconds[2] = {};
    // 340 is twice the natural speed.
    const int speeds[2] = {170, 340};
    for (int i = 0; i < 2; ++i) {
        Control c;
        c.control->selectEngine(2);
        c.control->setSpeed(speeds[i]);
        c.control->setOutputWaveFile(dir.filePath(QStringLiteral("speed%1.wav").arg(i)));
        c.control->speak(QString::fromUtf8("Wie schnell spricht diese Stimme bei doppelter Geschwindigkeit?"));
        ASSERT_TRUE(c.waitForEnd());
        const auto wave = readWaveFile(dir.filePath(QStringLiteral("speed%1.wav").arg(i)), nullptr);
        ASSERT_TRUE(wave);
        // Length in seconds is the sample count over the sample rate.
        seconds[i] = double(wave->samples.size()) / wave->sampleRate;
    }
    EXPECT_LT(seconds[1], 0.7 * seconds[0]);
}

TEST(EngineSpeechControl, AFileThatCannotBeCreatedIsReportedAndEndsNothing)
{
    Control c;
    QSignalSpy failed(c.control.get(), &SpeechControl::failed);
    // The directory does not exist, so the file cannot be created.
    c.control->setOutputWaveFile("/nonexistent-dir/x.wav");
    c.control->speak("Hello");
    ASSERT_TRUE(failed.wait(5000));
    // The failure is the only notification: no progress and no finished.
    EXPECT_EQ(c.log, QStringList({"failed"}));
    EXPECT_FALSE(failed.first().first().toString().isEmpty());
    EXPECT_FALSE(QFile::exists("/nonexistent-dir/x.wav"));
}

TEST(EngineSpeechControl, ResetDuringARecordingLeavesNoFileAndNoEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.wav");
    Control c;
    c.control->setOutputWaveFile(path);
    // About 129000 characters, long enough that reset arrives while the recording is still being
    // made.
    c.control->speak(QString("A long text that takes a while to record. ").repeated(3000));
    c.control->reset();
    // A short recording afterwards ends normally, and only it is notified.
    c.control->setOutputWaveFile(dir.filePath("short.wav"));
    c.control->speak("Short.");
    ASSERT_TRUE(c.waitForEnd());
    EXPECT_EQ(c.log.count("finished"), 1);
    // Removal of the abandoned recording may lag, so this polls until short.wav is the only file.
    EXPECT_TRUE(waitFor([&] { return leftovers(dir) == QStringList({"short.wav"}); }, 5000))
        << leftovers(dir).join(' ').toStdString();
}

TEST(EngineSpeechControl, RecordingReplacesAnExistingFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.wav");
    {
        // The scope closes the file before the control opens the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous content");
    }
    Control c;
    c.control->setOutputWaveFile(path);
    c.control->speak(QString("Replacing the old file. ").repeated(400));
    c.control->reset();
    // Once the abandoned recording's file is gone, old.wav must still hold its old bytes: a
    // cancelled recording never replaces it.
    ASSERT_TRUE(waitFor([&] { return leftovers(dir).size() == 1; }, 5000));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous content");
    old.close();

    // The path set before reset still holds, and a complete recording replaces the old file with a
    // readable wave file.
    c.control->speak("New content.");
    ASSERT_TRUE(c.waitForEnd());
    EXPECT_TRUE(readWaveFile(path, nullptr));
}

// A recording is a saved file like any other: the umask decides its mode, and a replaced
// file keeps its own.
TEST(WaveFileWriter, RecordingsGetTheModeOfASavedFile)
{
    QTemporaryDir dir;
    // Creates a writer and commits it at once; true only when both succeed.
    const auto record = [&](const QString& name) {
        auto writer = WaveFileWriter::create(dir.filePath(name), nullptr);
        return writer && writer->commit(nullptr);
    };
    const auto mode = [&](const QString& name) {
        struct stat info {};
        // Permission bits only, or 0 when stat fails.
        return ::stat(QFile::encodeName(dir.filePath(name)).constData(), &info) == 0 ? info.st_mode & 0777 : 0u;
    };
    const mode_t oldMask = ::umask(022);
    EXPECT_TRUE(record("a.wav"));
    ::umask(027);
    // A new file gets 0666 without the umask bits: under umask 027 that is 0640.
    EXPECT_TRUE(record("b.wav"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("a.wav")).constData(), 0664), 0);
    // a.wav was set to 0664 by hand, so replacing it under umask 027 must keep 0664 rather than
    // give 0640.
    EXPECT_TRUE(record("a.wav"));
    ::umask(oldMask);
    EXPECT_EQ(mode("a.wav"), 0664u);
    EXPECT_EQ(mode("b.wav"), 0640u);
    // Commits leave no temporary files behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.wav", "b.wav"}));
}

TEST(EngineSpeechControl, SpeakingAloudNotifiesInStepAndResetStopsIt)
{
    Control c;
    c.control->selectEngine(2);
    c.control->speak("Eins zwei drei.");
    // Both texts are queued and both must finish; the order check covers only the first text up to
    // its finished.
    c.control->speak("Vier.");
    ASSERT_TRUE(c.waitForEnd(2));
    EXPECT_EQ(c.log.count("finished"), 2);
    expectOrderedNotifications(c.log.mid(0, c.log.indexOf("finished") + 1));

    c.log.clear();
    c.control->speak(QString("Lange Rede, kurzer Sinn. ").repeated(50));
    // Waiting for the first notification makes reset land mid-speech.
    ASSERT_TRUE(waitFor([&] { return !c.log.isEmpty(); }));
    c.control->reset();
    const int seen = int(c.log.size());
    c.control->speak("Ende.");
    ASSERT_TRUE(c.waitForEnd());
    EXPECT_EQ(c.log.count("finished"), 1);
    // Only "Ende." finishes: none of the entries logged up to the reset is a finished, and the
    // total of one leaves none for the long text afterwards.
    EXPECT_TRUE(c.log.mid(0, seen).filter("finished").isEmpty());
}

TEST(EngineSpeechControl, MadeWhileTheVoicesLoadItSpeaksWithTheFirstEngineOrSaysThereIsNone)
{
    // A synthesizer factory that always fails, with this error text.
    const SynthWorker::BackendFactory none = [](QString* error) -> std::unique_ptr<SynthBackend> {
        *error = "no synthesizer";
        return nullptr;
    };
    for (const bool withVoice : {true, false}) {
        SCOPED_TRACE(withVoice);
        LoadingGate gate;
        const auto engine = std::make_shared<SpeechEngine>(
            std::vector<SynthWorker::BackendFactory>{gate.hold(withVoice ? fakeBackend() : none)});
        Control c(engine, instantOutput());
        // The control is made while the gate holds loading; after it opens, the engine in force is
        // 1 with the fake voice and 0 without any, and speaking ends in finished or failed to
        // match.
        gate.open();
        const auto& control = dynamic_cast<const EngineSpeechControl&>(*c.control);
        EXPECT_EQ(control.currentEngine(), withVoice ? 1 : 0);
        c.control->speak("one two");
        ASSERT_TRUE(c.waitForEnd());
        EXPECT_EQ(c.log.last(), withVoice ? "finished" : "failed");
        EXPECT_EQ(engine->problems(), withVoice ? QStringList() : QStringList{"no synthesizer"});
    }
}

TEST(EngineSpeechControl, ProgressGivesTheWordHeardTheTextLengthAndThePercentSaid)
{
    Control c(std::make_shared<SpeechEngine>(std::vector<SynthWorker::BackendFactory>{fakeBackend()}), instantOutput());
    std::vector<std::array<int, 3>> progress, finished;
    QObject::connect(c.control.get(), &SpeechControl::progress, c.control.get(),
                     [&](int position, int length, int percent) { progress.push_back({position, length, percent}); });
    QObject::connect(c.control.get(), &SpeechControl::finished, c.control.get(),
                     [&](int position, int length, int percent) { finished.push_back({position, length, percent}); });
    c.control->speak("one two three!");
    ASSERT_TRUE(c.waitForEnd());
    // The last word ends before the "!": the end reports all of the text.
    const std::vector<std::array<int, 3>> expected{{0, 14, 21}, {4, 14, 50}, {8, 14, 92}, {14, 14, 100}};
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(finished, (std::vector<std::array<int, 3>>{{14, 14, 100}}));
}

TEST(EngineSpeechControl, ARecordingHoldsExactlyTheSoundTheSynthesizerMade)
{
    const auto engine = std::make_shared<SpeechEngine>(std::vector<SynthWorker::BackendFactory>{fakeBackend()});
    // Long enough for a recording's larger pieces to be several.
    const QString text = QString("Seven words in every sentence of this. ").repeated(400);
    auto made = std::make_shared<CaptureSink>();
    // Renders the same text through the engine's own worker into a CaptureSink, giving the samples
    // the recording must equal.
    engine->worker().submit({0, "tone", {}, 1.0, text, true}, made);
    ASSERT_TRUE(waitFor([&] { return made->ended(); }));
    ASSERT_TRUE(made->complete);

    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    Control c(engine);
    c.control->setOutputWaveFile(path);
    c.control->speak(text);
    ASSERT_TRUE(c.waitForEnd());
    expectOrderedNotifications(c.log);
    QString error;
    const auto wave = readWaveFile(path, &error);
    ASSERT_TRUE(wave) << error.toStdString();
    EXPECT_EQ(wave->sampleRate, 16000);
    EXPECT_EQ(wave->samples.size(), made->pcm.size());
    // Sample-for-sample equality: the recording neither drops nor adds samples where its pieces
    // join.
    EXPECT_TRUE(wave->samples == made->pcm);
}
