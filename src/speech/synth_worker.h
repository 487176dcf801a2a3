#pragma once

#include "speech/synth_backend.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One stretch of a request: words said in one way, a pause, or a bookmark.
struct SpeechSegment {
    enum Kind { Say, Pause, Mark } kind = Say;
    QString text;  // Say
    SynthParams params;
    double gain = 1.0;
    // Say: where its words are reported in the request's text. Unmapped: a word at p of
    // `text` is at shownStart + p; mapped: the first word reports the whole shown stretch.
    int shownStart = 0;
    int shownLength = 0;
    bool mapped = false;
    int pauseMs = 0;  // Pause
    int mark = 0;     // Mark
};

struct SpeechRequest {
    int backend = 0;
    QString voiceId;
    SynthParams params;
    double gain = 1.0;
    QString text;
    // Nobody listens while it is made (a recording): larger pieces, fewer calls.
    bool bulk = false;
    // When not empty, said instead of text, params and gain.
    std::vector<SpeechSegment> segments;
};

// The one thread on which the synthesizers are created and called (espeak-ng is one
// synthesizer per process and not thread-safe). Jobs are synthesized in pieces, taking
// turns, so that a long text streams and a second speaker need not wait for it.
class SynthWorker
{
public:
    using BackendFactory = std::function<std::unique_ptr<SynthBackend>(QString* error)>;
    using JobId = std::uint64_t;

    // AtOnce: the thread loads the synthesizers as it starts. WhenNeeded: it waits for
    // load() or for anything that needs them (voices, problems, a job), so that a program
    // can keep the loading off its own start.
    enum class Loading { AtOnce, WhenNeeded };

    // Starts the thread, which loads the synthesizers before it serves any job; one that
    // fails is left out and its reason kept in problems(). Returns at once: loading a
    // synthesizer takes long enough to hold up a window.
    explicit SynthWorker(std::vector<BackendFactory> factories, Loading loading = Loading::AtOnce);
    // Cancels every job (their outputs end incomplete) and joins the thread, after the
    // loading if that is still going on.
    ~SynthWorker();
    SynthWorker(const SynthWorker&) = delete;
    SynthWorker& operator=(const SynthWorker&) = delete;

    // voices()[i] are the voices of synthesizer i (empty when it failed to load). Both wait
    // until the synthesizers are loaded; from then on they do not change.
    const std::vector<std::vector<SynthVoice>>& voices() const;
    const QStringList& problems() const;
    // Lets the loading begin, if it has not yet.
    void load() const;

    // Jobs submitted while the synthesizers load are served once they are loaded.
    JobId submit(SpeechRequest request, std::shared_ptr<SynthOutput> sink);
    // The job stops within one piece of audio; its output then ends incomplete.
    void cancel(JobId job);
    // An output that refused more wants more again.
    void wake();

private:
    struct Job;
    void run(std::vector<BackendFactory> factories);
    void prepare(Job& job);
    void runPiece(Job& job);

    // Written by the worker thread before m_loaded is set.
    std::vector<std::vector<SynthVoice>> m_voices;
    QStringList m_problems;
    std::promise<void> m_loadedPromise;
    std::shared_future<void> m_loaded = m_loadedPromise.get_future().share();
    std::vector<std::unique_ptr<SynthBackend>> m_backends;  // worker thread only

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable bool m_loadAsked = false;
    std::vector<std::shared_ptr<Job>> m_jobs;
    JobId m_nextId = 1;
    std::size_t m_turn = 0;
    bool m_stopping = false;
    std::thread m_thread;
};
