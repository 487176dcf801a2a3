#include "speech/synth_worker.h"

#include "speech/text_chunks.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>

struct SynthWorker::Job {
    JobId id = 0;
    SpeechRequest request;
    std::shared_ptr<SynthOutput> sink;
    std::atomic<bool> cancelled{false};
    // worker thread only
    bool started = false;
    // A piece of a segment: a chunk of its text, or of its pause in samples.
    struct Piece {
        std::size_t segment;
        int start;
        int length;
        // Ends inside a sentence that the next piece goes on with.
        bool joinsNext = false;
    };
    std::vector<Piece> pieces;
    std::size_t next = 0;
    int sampleRate = 16000;  // of the voice, for pauses
    std::size_t mappedWordSent = SIZE_MAX;  // the mapped segment whose word was reported
    std::int64_t samples = 0;
    bool begun = false;
    bool failed = false;
};

namespace {

// How many words a text's first piece says when it is longer.
constexpr int kLeadWords = 2;

// Forwards one piece's output to the job's sink, moved to the job's text and sample count.
class PieceOutput : public SynthOutput
{
public:
    // A mapped segment reports its whole shown stretch at its first word, once: then
    // `mappedPending` is cleared.
    PieceOutput(SynthOutput& sink, const std::atomic<bool>& cancelled, const SpeechSegment& segment, int chunkStart,
                std::int64_t sampleOffset, bool& begun, bool* mappedPending)
        : m_sink(sink), m_cancelled(cancelled), m_gain(segment.gain), m_segment(segment),
          m_textOffset(segment.shownStart + chunkStart), m_sampleOffset(sampleOffset), m_begun(begun),
          m_mappedPending(mappedPending)
    {
    }

    void begin(int sampleRate) override
    {
        if (!m_begun)
            m_sink.begin(sampleRate);
        m_begun = true;
    }

    bool audio(const std::int16_t* samples, int count) override
    {
        if (m_cancelled.load(std::memory_order_relaxed) || m_stopped)
            return false;
        if (m_gain < 0.999) {
            m_scaled.resize(std::size_t(count));
            for (int i = 0; i < count; ++i)
                m_scaled[std::size_t(i)] = std::int16_t(std::lround(samples[i] * m_gain));
            samples = m_scaled.data();
        }
        if (!m_sink.audio(samples, count)) {
            m_stopped = true;
            return false;
        }
        m_produced += count;
        return true;
    }

    void word(std::int64_t sample, int position, int length) override
    {
        if (!m_segment.mapped) {
            m_sink.word(m_sampleOffset + sample, m_textOffset + position, length);
        } else if (m_mappedPending && *m_mappedPending) {
            *m_mappedPending = false;
            if (m_segment.shownLength > 0)
                m_sink.word(m_sampleOffset + sample, m_segment.shownStart, m_segment.shownLength);
        }
    }

    void phoneme(std::int64_t sample, const QString& name) override
    {
        m_sink.phoneme(m_sampleOffset + sample, name);
    }

    std::int64_t produced() const { return m_produced; }
    bool stopped() const { return m_stopped; }

private:
    SynthOutput& m_sink;
    const std::atomic<bool>& m_cancelled;
    double m_gain;
    const SpeechSegment& m_segment;
    int m_textOffset;
    std::int64_t m_sampleOffset;
    bool& m_begun;
    bool* m_mappedPending;
    bool m_stopped = false;
    std::int64_t m_produced = 0;
    std::vector<std::int16_t> m_scaled;
};

} // namespace

SynthWorker::SynthWorker(std::vector<BackendFactory> factories, Loading loading)
    : m_loadAsked(loading == Loading::AtOnce)
{
    m_thread = std::thread([this, f = std::move(factories)]() mutable { run(std::move(f)); });
}

SynthWorker::~SynthWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const auto& job : m_jobs)
            job->cancelled = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SynthWorker::load() const
{
    {
        std::lock_guard lock(m_mutex);
        m_loadAsked = true;
    }
    m_wake.notify_all();
}

const std::vector<std::vector<SynthVoice>>& SynthWorker::voices() const
{
    load();
    m_loaded.wait();
    return m_voices;
}

const QStringList& SynthWorker::problems() const
{
    load();
    m_loaded.wait();
    return m_problems;
}

SynthWorker::JobId SynthWorker::submit(SpeechRequest request, std::shared_ptr<SynthOutput> sink)
{
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->sink = std::move(sink);
    {
        std::lock_guard lock(m_mutex);
        m_loadAsked = true;
        job->id = m_nextId++;
        m_jobs.push_back(job);
    }
    m_wake.notify_all();
    return job->id;
}

void SynthWorker::cancel(JobId id)
{
    {
        std::lock_guard lock(m_mutex);
        for (const auto& job : m_jobs)
            if (job->id == id)
                job->cancelled = true;
    }
    m_wake.notify_all();
}

void SynthWorker::wake()
{
    {
        // Taking the lock orders this after a worker that is between asking the sinks and
        // waiting, so the notification cannot be lost.
        std::lock_guard lock(m_mutex);
    }
    m_wake.notify_all();
}

void SynthWorker::run(std::vector<BackendFactory> factories)
{
    {
        // A worker closed before anyone needed the synthesizers does not load them.
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_loadAsked || m_stopping; });
        if (m_stopping)
            factories.clear();
    }
    for (auto& factory : factories) {
        QString error;
        std::unique_ptr<SynthBackend> backend = factory(&error);
        m_voices.push_back(backend ? backend->voices() : std::vector<SynthVoice>{});
        if (!backend)
            m_problems.append(error);
        m_backends.push_back(std::move(backend));
    }
    m_loadedPromise.set_value();

    std::unique_lock lock(m_mutex);
    while (true) {
        // Finished and cancelled jobs leave first; their sinks end outside the lock.
        std::vector<std::shared_ptr<Job>> ended;
        std::erase_if(m_jobs, [&](const std::shared_ptr<Job>& job) {
            const bool done = job->cancelled || m_stopping || job->failed
                || (job->started && job->next >= job->pieces.size());
            if (done)
                ended.push_back(job);
            return done;
        });
        if (!ended.empty()) {
            lock.unlock();
            for (const auto& job : ended)
                job->sink->end(!job->cancelled && !job->failed && job->started && job->next >= job->pieces.size());
            ended.clear();
            lock.lock();
            continue;
        }
        if (m_stopping) {
            lock.unlock();
            m_backends.clear();  // on the thread that made them
            return;
        }
        std::shared_ptr<Job> job;
        for (std::size_t k = 0; k < m_jobs.size() && !job; ++k) {
            const auto& candidate = m_jobs[(m_turn + k) % m_jobs.size()];
            if (candidate->sink->wantsMore()) {
                job = candidate;
                m_turn = (m_turn + k + 1) % m_jobs.size();
            }
        }
        if (!job) {
            m_wake.wait(lock);
            continue;
        }
        lock.unlock();
        runPiece(*job);
        lock.lock();
    }
}

void SynthWorker::prepare(Job& job)
{
    job.started = true;
    const int b = job.request.backend;
    if (b < 0 || b >= int(m_backends.size()) || !m_backends[std::size_t(b)]) {
        job.failed = true;
        return;
    }
    for (const SynthVoice& v : m_voices[std::size_t(b)])
        if (v.id == job.request.voiceId && v.sampleRate > 0)
            job.sampleRate = v.sampleRate;
    SpeechRequest& r = job.request;
    if (r.segments.empty()) {
        SpeechSegment whole;
        whole.text = r.text;
        whole.params = r.params;
        whole.gain = r.gain;
        whole.shownLength = int(r.text.size());
        r.segments.push_back(std::move(whole));
    }
    bool first = true;
    for (std::size_t i = 0; i < r.segments.size(); ++i) {
        const SpeechSegment& segment = r.segments[i];
        switch (segment.kind) {
        case SpeechSegment::Say: {
            if (segment.text.trimmed().isEmpty())
                break;
            // Only the very first piece need be short for a quick start.
            const auto chunks = r.bulk ? splitIntoChunks(segment.text, 2000, 3000, 6000)
                                : first ? splitIntoChunks(segment.text)
                                        : splitIntoChunks(segment.text, 400);
            for (const TextChunk& c : chunks) {
                // The very first words go alone: a synthesizer prepares a whole piece before its
                // first sound, and the rest is ready before they have been heard.
                const int lead = first && !r.bulk ? afterFirstWords(segment.text, c.start, c.length, kLeadWords)
                                                  : c.start + c.length;
                if (lead < c.start + c.length) {
                    job.pieces.push_back({i, c.start, lead - c.start, true});
                    job.pieces.push_back({i, lead, c.start + c.length - lead});
                } else {
                    job.pieces.push_back({i, c.start, c.length});
                }
                first = false;
            }
            break;
        }
        case SpeechSegment::Pause: {
            // In quarter seconds, so that a pause is cancelled and held back like sound.
            const int total = int(std::int64_t(std::max(0, segment.pauseMs)) * job.sampleRate / 1000);
            const int step = std::max(1, job.sampleRate / 4);
            for (int at = 0; at < total; at += step)
                job.pieces.push_back({i, at, std::min(step, total - at)});
            break;
        }
        case SpeechSegment::Mark:
            job.pieces.push_back({i, 0, 0});
            break;
        }
    }
}

void SynthWorker::runPiece(Job& job)
{
    if (!job.started) {
        prepare(job);
        return;
    }
    const Job::Piece piece = job.pieces[job.next++];
    const SpeechSegment& segment = job.request.segments[piece.segment];
    if (segment.kind == SpeechSegment::Mark) {
        job.sink->bookmark(job.samples, segment.mark);
        return;
    }
    if (segment.kind == SpeechSegment::Pause) {
        if (!job.begun)
            job.sink->begin(job.sampleRate);
        job.begun = true;
        // The mouth stays closed through a pause, and the listener knows the voice is alive.
        job.sink->phoneme(job.samples, QStringLiteral("_"));
        const std::vector<std::int16_t> silence(std::size_t(piece.length), 0);
        if (job.cancelled || !job.sink->audio(silence.data(), piece.length)) {
            job.failed = !job.cancelled;
            return;
        }
        job.samples += piece.length;
        return;
    }
    bool mappedPending = job.mappedWordSent != piece.segment;
    PieceOutput output(*job.sink, job.cancelled, segment, piece.start, job.samples, job.begun, &mappedPending);
    // Where segments meet, their texts join without the synthesizer's pauses around each.
    SynthParams params = segment.params;
    const Job::Piece* previous = job.next > 1 ? &job.pieces[job.next - 2] : nullptr;
    params.trimStart = previous
        && ((piece.start == 0 && previous->segment != piece.segment) || previous->joinsNext);
    params.trimEnd = piece.joinsNext
        || (piece.start + piece.length == segment.text.size() && job.next < job.pieces.size());
    // Nothing heard yet (a pause or a sound would have counted): the words start at once.
    params.trimLeading = job.samples == 0;
    const bool ok = m_backends[std::size_t(job.request.backend)]->synthesize(
        job.request.voiceId, segment.text.mid(piece.start, piece.length), params, output);
    if (!mappedPending)
        job.mappedWordSent = piece.segment;
    job.samples += output.produced();
    if (!ok || output.stopped())
        job.failed = !job.cancelled;
}
