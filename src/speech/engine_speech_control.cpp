/*
 * Queues texts with the wave file, engine, speed and pitch in force at speak() and runs them one
 * at a time on the engine's worker. A text spoken aloud goes through the SpeechPlayer, whose
 * events and end drive progress and endCurrent(); a recording skips the player and a 5 ms timer
 * polls the stream for its events and end instead. endCurrent() reports finished or failed and
 * then calls startNext(), so the queue drains in order. reset() empties the queue and cancels the
 * current job. Engines are numbered from 1 and capped at kNumberedEngines.
 */
#include "speech/engine_speech_control.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSpeechControl, "speech.control")

EngineSpeechControl::EngineSpeechControl(std::shared_ptr<SpeechEngine> engine, AudioOutputFactory output,
                                         QObject* parent)
    : SpeechControl(parent), m_engine(std::move(engine)), m_player(std::move(output))
{
    m_player.setConsumedHook([this] { m_engine->worker().wake(); });
    // Five milliseconds between looks at a recording's stream.
    m_recordingPoll.setInterval(5);
    connect(&m_player, &SpeechPlayer::event, this, &EngineSpeechControl::onPlayerEvent);
    connect(&m_player, &SpeechPlayer::finished, this, &EngineSpeechControl::onPlayerFinished);
    connect(&m_recordingPoll, &QTimer::timeout, this, &EngineSpeechControl::pollRecording);
}

EngineSpeechControl::~EngineSpeechControl()
{
    reset();
}

int EngineSpeechControl::engineCount() const
{
    // Capped at 20 even when the catalog holds more voices.
    return std::min(kNumberedEngines, m_engine->catalog().count());
}

const EngineVoice* EngineSpeechControl::engineVoice(int engine) const
{
    // Above 20 there is no voice, so selecting engine 21 changes nothing.
    return engine <= kNumberedEngines ? m_engine->catalog().engine(engine) : nullptr;
}

QString EngineSpeechControl::engineName(int engine) const
{
    const EngineVoice* v = engineVoice(engine);
    return v ? v->voice.name : QString();
}

int EngineSpeechControl::engineLanguageId(int engine) const
{
    const EngineVoice* v = engineVoice(engine);
    return v ? v->languageId : 0;
}

int EngineSpeechControl::currentEngine() const
{
    return m_chosen ? *m_chosen : m_engine->catalog().count() > 0 ? 1 : 0;
}

void EngineSpeechControl::selectEngine(int engine)
{
    // A number without a voice is ignored and the previous choice stays.
    if (engineVoice(engine))
        m_chosen = engine;
}

void EngineSpeechControl::setCurrentEngine(int engine)
{
    selectEngine(engine);
}

SynthParams EngineSpeechControl::paramsFor(int speed, int pitch)
{
    // Clamped to the window's range first, then divided by the natural value: a speed of twice the
    // natural one gives 2.0.
    return {std::clamp(speed, kSpeedRange.min, kSpeedRange.max) / double(kSpeedRange.natural),
            std::clamp(pitch, kPitchRange.min, kPitchRange.max) / double(kPitchRange.natural)};
}

void EngineSpeechControl::reset()
{
    m_queue.clear();
    if (m_stream) {
        m_stream->close();
        m_engine->worker().cancel(m_job);
    }
    m_player.stop();
    m_recordingPoll.stop();
    m_stream.reset();
}

void EngineSpeechControl::speak(const QString& text)
{
    // Settings are captured now, so later changes of file, speed or pitch do not reach texts
    // already queued.
    m_queue.push_back({text, m_waveFile, currentEngine(), m_speed, m_pitch});
    // While a text is under way, endCurrent() starts this one later.
    if (!m_stream)
        startNext();
}

void EngineSpeechControl::startNext()
{
    while (!m_stream && !m_queue.empty()) {
        const Item item = m_queue.front();
        m_queue.pop_front();
        const EngineVoice* voice = engineVoice(item.engine);
        if (!voice) {
            // Queued so that failed() comes after speak() returns rather than inside it; the loop
            // goes on with the next text.
            QMetaObject::invokeMethod(this, [this] { emit failed(QStringLiteral("No speech engine is installed")); },
                                      Qt::QueuedConnection);
            continue;
        }
        std::shared_ptr<SpeechStream> stream;
        if (!item.waveFile.isEmpty()) {
            QString error;
            auto writer = WaveFileWriter::create(item.waveFile, &error);
            if (!writer) {
                qCWarning(lcSpeechControl) << error;
                // A file that cannot be created fails this text alone; the next one is tried.
                QMetaObject::invokeMethod(this, [this, error] { emit failed(error); }, Qt::QueuedConnection);
                continue;
            }
            stream = std::make_shared<SpeechStream>(std::move(writer));
        } else {
            stream = std::make_shared<SpeechStream>();
        }
        m_stream = stream;
        m_recording = !item.waveFile.isEmpty();
        m_textLength = int(item.text.size());
        m_lastPercent = -1;
        m_job = m_engine->worker().submit(
            {voice->backend, voice->voice.id, paramsFor(item.speed, item.pitch), 1.0, item.text, m_recording}, stream);
        // A recording's events reach onPlayerEvent() through the poll, not the player.
        if (m_recording)
            m_recordingPoll.start();
        else
            m_player.play(stream);
    }
}

void EngineSpeechControl::onPlayerEvent(const SpeechStream::Event& e)
{
    if (e.kind != SpeechStream::Event::Word || m_textLength <= 0)
        return;
    // Progress counts to the end of the word: a word at 40 of length 5 in a text of 90 gives 45 *
    // 100 / 90 = 50; the 64-bit product cannot overflow.
    const int percent = int(std::min<qint64>(100, qint64(e.position + e.length) * 100 / m_textLength));
    // The same percent is reported only once.
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    emit progress(e.position, m_textLength, percent);
}

void EngineSpeechControl::onPlayerFinished(bool complete, const QString& error)
{
    endCurrent(complete, error);
}

void EngineSpeechControl::pollRecording()
{
    const std::shared_ptr<SpeechStream> stream = m_stream;
    if (!stream) {
        m_recordingPoll.stop();
        return;
    }
    const bool ended = stream->ended();  // before the events, so none is missed
    for (const SpeechStream::Event& e : stream->takeEvents(INT64_MAX)) {
        onPlayerEvent(e);
        // A handler can reset or start another text; events of the old stream then stop.
        if (m_stream != stream)
            return;
    }
    if (ended) {
        m_recordingPoll.stop();
        endCurrent(stream->complete(), stream->error());
    }
}

void EngineSpeechControl::endCurrent(bool complete, const QString& error)
{
    const int length = m_textLength;
    // Read before the reset, which makes the end known to a new text.
    const bool endShown = m_lastPercent >= 100;
    m_stream.reset();
    if (complete) {
        // The last word ends before trailing punctuation: the end is all of the text.
        if (!endShown)
            emit progress(length, length, 100);
        // Always reports the whole text as done.
        emit finished(length, length, 100);
    } else {
        qCWarning(lcSpeechControl) << "speaking failed:" << error;
        emit failed(error.isEmpty() ? QStringLiteral("The text could not be spoken") : error);
    }
    // The next queued text starts only after this one was reported.
    startNext();
}
