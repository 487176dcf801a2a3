/*
 * Turns tagged text or a wave file into a SpeechStream that the SpeechPlayer plays, and relays the
 * player's events as the character voice signals. speak() parses the tags into steps, turns each
 * into a synthesizer segment and submits them as one job to the engine's worker; playWave()
 * decodes the file, precomputes mouth levels and puts all of the audio into the stream at once.
 * Every new request first calls cancelCurrent(), so at most one stream and one job are live. The
 * player's end resets the stream and emits finished().
 */
#include "speech/engine_character_voice.h"

#include "speech/speech_tags.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcCharacterVoice, "speech.character")

namespace {

// Tag rates are factors of this: a tag of 140 words per minute gives a rate of 0.8.
constexpr double kNaturalWordsPerMinute = 175;
// At 22050 Hz a level is taken every 1102 samples.
constexpr int kLevelsPerSecond = 20;
// A stressed word: slower and higher.
constexpr double kStressRate = 0.8;
constexpr double kStressPitch = 1.2;

// A step of a tagged text as the synthesizers take it.
SpeechSegment segmentFor(const SpeechStep& step, double voicePitchHz)
{
    SpeechSegment segment;
    // Every step that is neither a pause nor a mark is said.
    segment.kind = step.kind == SpeechStep::Pause ? SpeechSegment::Pause
                 : step.kind == SpeechStep::Mark  ? SpeechSegment::Mark
                                                  : SpeechSegment::Say;
    // Both fields take the step's value; the kind decides which one counts.
    segment.pauseMs = step.value;
    segment.mark = step.value;
    segment.text = step.spoken;
    segment.shownStart = step.shownStart;
    segment.shownLength = step.shownLength;
    segment.mapped = step.mapped;
    const VoiceSettings& s = step.settings;
    if (s.wordsPerMinute)
        segment.params.rate = *s.wordsPerMinute / kNaturalWordsPerMinute;
    // The tag's pitch as a factor of the voice's: 206 Hz on a 103 Hz voice gives 2.0; a voice
    // without a known pitch keeps its own.
    if (s.pitchHz && voicePitchHz > 0)
        segment.params.pitch = *s.pitchHz / voicePitchHz;
    if (s.volume)
        segment.gain = tagVolumeGain(*s.volume);
    segment.params.monotone = s.style == VoiceStyle::Monotone;
    segment.params.whisper = s.style == VoiceStyle::Whisper;
    // Stress multiplies what the tags set: a tag rate of 1.25 becomes 1.0.
    if (step.stressed) {
        segment.params.rate *= kStressRate;
        segment.params.pitch *= kStressPitch;
    }
    return segment;
}

} // namespace

float soundLevel(const std::int16_t* samples, std::size_t count)
{
    if (count == 0)
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    // Normalised to full scale; times 5, an RMS of 0.1 gives 0.5 and anything from 0.2 up gives 1.
    const double rms = std::sqrt(sum / double(count)) / 32768.0;
    // Speech at a normal level has an RMS of about 0.1: that opens the mouth halfway.
    return float(std::min(1.0, rms * 5));
}

EngineCharacterVoice::EngineCharacterVoice(std::shared_ptr<SpeechEngine> engine, AudioOutputFactory output,
                                           QObject* parent)
    : CharacterVoice(parent), m_engine(std::move(engine)), m_player(std::move(output))
{
    // Each time the player consumes audio the engine's worker is woken, so it can produce more for
    // the stream.
    m_player.setConsumedHook([this] { m_engine->worker().wake(); });
    connect(&m_player, &SpeechPlayer::event, this, &EngineCharacterVoice::onEvent);
    connect(&m_player, &SpeechPlayer::finished, this, [this](bool complete, const QString& error) {
        if (!complete)
            qCWarning(lcCharacterVoice) << "speaking failed:" << error;
        // The stream is dropped before finished(), so a handler that speaks again starts from no
        // current stream.
        m_stream.reset();
        emit finished();
    });
}

EngineCharacterVoice::~EngineCharacterVoice()
{
    cancelCurrent();
}

void EngineCharacterVoice::cancelCurrent()
{
    // The stream is closed before its job is cancelled; a job of 0 means nothing was submitted
    // (the no-voice case).
    if (m_stream) {
        m_stream->close();
        if (m_job)
            m_engine->worker().cancel(m_job);
    }
    m_player.stop();
    m_stream.reset();
    m_job = 0;
}

void EngineCharacterVoice::speak(const QString& taggedText, std::uint32_t languageId)
{
    cancelCurrent();
    // The previous spoken text is passed in for the tag that repeats it.
    const SpeechScript script = parseSpeechScript(taggedText, m_lastSpoken);
    // Only text that is not blank replaces it, cut to kMaxMappedLength.
    if (const QString spoken = script.spokenText(); !spoken.trimmed().isEmpty())
        m_lastSpoken = spoken.left(kMaxMappedLength);
    const VoiceCatalog& catalog = m_engine->catalog();
    // Only the low 16 bits of the identifier choose the engine: 0x0409 and 0x10409 pick the same
    // one.
    const EngineVoice* voice = catalog.engine(catalog.engineForLanguage(int(languageId & 0xffff)));
    m_stream = std::make_shared<SpeechStream>();
    if (!voice) {
        // No synthesizer at all: the text still ends, at once.
        m_stream->end(true);
        // The already ended stream still goes through the player, so the end is reported the usual
        // way.
        m_player.play(m_stream);
        return;
    }
    // The text stays empty: only the segments are said, even when there are none.
    SpeechRequest request{voice->backend, voice->voice.id, {}, 1.0, {}};
    for (const SpeechStep& step : script.steps)
        request.segments.push_back(segmentFor(step, voice->voice.pitchHz));
    m_job = m_engine->worker().submit(std::move(request), m_stream);
    m_player.play(m_stream);
}

bool EngineCharacterVoice::playWave(const QString& path)
{
    QString error;
    // Read before cancelling: an unreadable file leaves the current speech going.
    std::optional<DecodedWave> wave = readWaveFile(path, &error);
    if (!wave) {
        qCWarning(lcCharacterVoice) << "cannot play" << path << error;
        return false;
    }
    cancelCurrent();
    m_stream = std::make_shared<SpeechStream>(1e9);
    m_stream->begin(wave->sampleRate);
    // At least 1, so that a rate below 20 Hz cannot give a step of 0 and an endless loop.
    const std::size_t step = std::max(1, wave->sampleRate / kLevelsPerSecond);
    for (std::size_t at = 0; at < wave->samples.size(); at += step) {
        const std::size_t n = std::min(step, wave->samples.size() - at);
        m_stream->addLevel(std::int64_t(at), soundLevel(wave->samples.data() + at, n));
    }
    // A final level of 0 at the end closes the mouth.
    m_stream->addLevel(std::int64_t(wave->samples.size()), 0);
    m_stream->audio(wave->samples.data(), int(wave->samples.size()));
    m_stream->end(true);
    m_player.play(m_stream);
    return true;
}

void EngineCharacterVoice::stop()
{
    // Nothing under way: no finished() is sent.
    if (!m_stream)
        return;
    cancelCurrent();
    // Sent here because the player's end handler is not what reports this stop.
    emit finished();
}

void EngineCharacterVoice::onEvent(const SpeechStream::Event& e)
{
    switch (e.kind) {
    case SpeechStream::Event::Word:
        emit wordReached(e.position, e.length);
        break;
    case SpeechStream::Event::Phoneme:
        emit phonemeReached(e.phoneme);
        break;
    case SpeechStream::Event::Level:
        emit levelChanged(e.level);
        break;
    case SpeechStream::Event::Bookmark:
        // The bookmark's number travels in the event's position.
        emit bookmarkReached(e.position);
        break;
    }
}
