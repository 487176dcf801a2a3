#include "speech/synth_worker.h"

#include "speech/text_chunks.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>

struct SynthWorker::Job {
    JobId id = 0;
    SpeechRequest request;
    std::shared_ptr<JobSink> sink;
    std::atomic<bool> cancelled{false};
    // worker thread only
    bool started = false;
    std::vector<TextChunk> chunks;
    std::size_t next = 0;
    std::int64_t samples = 0;
    bool begun = false;
    bool failed = false;
};

namespace {

// Forwards one piece's output to the job's sink, moved to the job's text and sample count.
class PieceOutput : public SynthOutput
{
public:
    PieceOutput(JobSink& sink, const std::atomic<bool>& cancelled, double gain, int textOffset,
                std::int64_t sampleOffset, bool& begun)
        : m_sink(sink), m_cancelled(cancelled), m_gain(gain), m_textOffset(textOffset),
          m_sampleOffset(sampleOffset), m_begun(begun)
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
        if (!m_sink.samples(samples, count)) {
            m_stopped = true;
            return false;
        }
        m_produced += count;
        return true;
    }

    void word(std::int64_t sample, int position, int length) override
    {
        m_sink.word(m_sampleOffset + sample, m_textOffset + position, length);
    }

    void phoneme(std::int64_t sample, const QString& name) override
    {
        m_sink.phoneme(m_sampleOffset + sample, name);
    }

    std::int64_t produced() const { return m_produced; }
    bool stopped() const { return m_stopped; }

private:
    JobSink& m_sink;
    const std::atomic<bool>& m_cancelled;
    double m_gain;
    int m_textOffset;
    std::int64_t m_sampleOffset;
    bool& m_begun;
    bool m_stopped = false;
    std::int64_t m_produced = 0;
    std::vector<std::int16_t> m_scaled;
};

} // namespace

SynthWorker::SynthWorker(std::vector<BackendFactory> factories)
{
    m_thread = std::thread([this, f = std::move(factories)]() mutable { run(std::move(f)); });
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_ready; });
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

SynthWorker::JobId SynthWorker::submit(SpeechRequest request, std::shared_ptr<JobSink> sink)
{
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->sink = std::move(sink);
    {
        std::lock_guard lock(m_mutex);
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
    for (auto& factory : factories) {
        QString error;
        std::unique_ptr<SynthBackend> backend = factory(&error);
        m_voices.push_back(backend ? backend->voices() : std::vector<SynthVoice>{});
        if (!backend)
            m_problems.append(error);
        m_backends.push_back(std::move(backend));
    }
    std::unique_lock lock(m_mutex);
    m_ready = true;
    m_wake.notify_all();

    while (true) {
        // Finished and cancelled jobs leave first; their sinks end outside the lock.
        std::vector<std::shared_ptr<Job>> ended;
        std::erase_if(m_jobs, [&](const std::shared_ptr<Job>& job) {
            const bool done = job->cancelled || m_stopping || job->failed
                || (job->started && job->next >= job->chunks.size());
            if (done)
                ended.push_back(job);
            return done;
        });
        if (!ended.empty()) {
            lock.unlock();
            for (const auto& job : ended)
                job->sink->end(!job->cancelled && !job->failed && job->started && job->next >= job->chunks.size());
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

void SynthWorker::runPiece(Job& job)
{
    if (!job.started) {
        job.chunks = job.request.bulk ? splitIntoChunks(job.request.text, 2000, 3000, 6000)
                                      : splitIntoChunks(job.request.text);
        job.started = true;
        const int b = job.request.backend;
        if (b < 0 || b >= int(m_backends.size()) || !m_backends[std::size_t(b)])
            job.failed = true;
        return;
    }
    const TextChunk chunk = job.chunks[job.next++];
    PieceOutput output(*job.sink, job.cancelled, job.request.gain, chunk.start, job.samples, job.begun);
    const bool ok = m_backends[std::size_t(job.request.backend)]->synthesize(
        job.request.voiceId, job.request.text.mid(chunk.start, chunk.length), job.request.params, output);
    job.samples += output.produced();
    if (!ok || output.stopped())
        job.failed = !job.cancelled;
}
