/*
 * Carries one utterance from the synthesis worker to its owner under a single mutex. The worker
 * calls begin(), then audio() and the event methods, then end(), while the owner polls
 * sampleRate(), take(), takeEvents() and the end state. A recording stream passes samples straight
 * to the wave writer and keeps none. A playback stream buffers them and, through wantsMore(),
 * holds the worker back once it is far enough ahead of what was taken.
 */
#include "speech/speech_stream.h"

#include <algorithm>

// The limit is stored in tenths of a second so that wantsMore() works in integers: 15.0 becomes
// 150.
SpeechStream::SpeechStream(double aheadSeconds)
    : m_aheadLimitSeconds10(std::int64_t(aheadSeconds * 10))
{
}

SpeechStream::SpeechStream(std::unique_ptr<WaveFileWriter> writer) : m_writer(std::move(writer)) {}

void SpeechStream::begin(int sampleRate)
{
    std::lock_guard lock(m_mutex);
    m_sampleRate = sampleRate;
    // A writer that cannot open closes the stream and keeps its error, so audio() refuses samples
    // and end() reports the stream as incomplete.
    if (m_writer && !m_closed && !m_writer->open(sampleRate, &m_error))
        m_closed = true;
}

bool SpeechStream::audio(const std::int16_t* data, int count)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    if (m_writer) {
        if (!m_writer->write(data, count, &m_error)) {
            m_closed = true;
            return false;
        }
    } else {
        m_pcm.insert(m_pcm.end(), data, data + count);
    }
    // Counted in both modes, so produced() also measures a recording.
    m_produced += count;
    return true;
}

void SpeechStream::word(std::int64_t sample, int position, int length)
{
    std::lock_guard lock(m_mutex);
    if (!m_closed)
        m_events.push_back({Event::Word, sample, position, length, {}, 0});
}

void SpeechStream::phoneme(std::int64_t sample, const QString& name)
{
    std::lock_guard lock(m_mutex);
    // Nobody moves a mouth to a recording.
    if (!m_closed && !m_writer)
        m_events.push_back({Event::Phoneme, sample, 0, 0, name, 0});
}

void SpeechStream::bookmark(std::int64_t sample, int mark)
{
    std::lock_guard lock(m_mutex);
    if (!m_closed)
        m_events.push_back({Event::Bookmark, sample, mark, 0, {}, 0});
}

void SpeechStream::addLevel(std::int64_t sample, float level)
{
    std::lock_guard lock(m_mutex);
    if (!m_closed)
        m_events.push_back({Event::Level, sample, 0, 0, {}, level});
}

void SpeechStream::end(bool complete)
{
    std::lock_guard lock(m_mutex);
    // A closed stream or an earlier write error never counts as complete, whatever the worker
    // reports.
    complete = complete && !m_closed && m_error.isEmpty();
    if (m_writer) {
        if (complete)
            complete = m_writer->commit(&m_error);
        m_writer.reset();  // an uncommitted recording is removed here
    }
    m_complete = complete;
    m_ended = true;
}

bool SpeechStream::wantsMore() const
{
    std::lock_guard lock(m_mutex);
    if (m_writer || m_sampleRate == 0)
        return true;
    // Until playback has taken the first sound, nothing more is made: the first words of a
    // long text need not share the processor with the synthesis of the rest.
    if (m_taken == 0 && m_produced > 0)
        return false;
    // Example: at 22050 Hz with the default limit, synthesis goes on while fewer than 150 * 22050
    // / 10 = 330750 samples are waiting untaken.
    return (m_produced - m_taken) * 10 < m_aheadLimitSeconds10 * m_sampleRate;
}

int SpeechStream::sampleRate() const
{
    std::lock_guard lock(m_mutex);
    return m_sampleRate;
}

std::vector<std::int16_t> SpeechStream::take(std::int64_t maxCount)
{
    std::lock_guard lock(m_mutex);
    // A negative maxCount takes nothing; one larger than the buffer takes everything buffered.
    const auto n = std::size_t(std::clamp<std::int64_t>(maxCount, 0, std::int64_t(m_pcm.size())));
    std::vector<std::int16_t> out(m_pcm.begin(), m_pcm.begin() + std::ptrdiff_t(n));
    m_pcm.erase(m_pcm.begin(), m_pcm.begin() + std::ptrdiff_t(n));
    m_taken += std::int64_t(n);
    return out;
}

std::vector<SpeechStream::Event> SpeechStream::takeEvents(std::int64_t upToSample)
{
    std::lock_guard lock(m_mutex);
    std::vector<Event> out;
    // Events arrive in sample order within a piece; a piece's words precede its phonemes,
    // so look past the first that is not yet due.
    for (auto it = m_events.begin(); it != m_events.end();) {
        if (it->sample <= upToSample) {
            out.push_back(std::move(*it));
            it = m_events.erase(it);
        } else {
            ++it;
        }
    }
    // stable_sort keeps arrival order among events at the same sample, so a piece's words stay
    // ahead of its phonemes.
    std::stable_sort(out.begin(), out.end(), [](const Event& a, const Event& b) { return a.sample < b.sample; });
    return out;
}

std::int64_t SpeechStream::produced() const
{
    std::lock_guard lock(m_mutex);
    return m_produced;
}

bool SpeechStream::ended() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

bool SpeechStream::complete() const
{
    std::lock_guard lock(m_mutex);
    return m_complete;
}

QString SpeechStream::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

void SpeechStream::close()
{
    std::lock_guard lock(m_mutex);
    m_closed = true;
    // Buffered samples and undelivered events are discarded, and audio() refuses whatever the
    // worker sends afterwards.
    m_pcm.clear();
    m_events.clear();
}
