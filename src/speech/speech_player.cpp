#include "speech/speech_player.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace {

constexpr int kTickMs = 5;
// Sound servers report the end of a stream before they have played it: let silence follow.
constexpr double kTailSeconds = 0.3;

// An output handed back by its player. Stopping an output may run a nested event loop
// (QAudioSink's destructor processes events), in which anything the user asked for meanwhile is done,
// deleting the player's owner included: so it is stopped once control is back in the event
// loop, with no caller of the player waiting on the stack, or with the application at the latest.
class RetiredOutput : public QObject
{
public:
    explicit RetiredOutput(std::unique_ptr<AudioOutput> output)
        : QObject(QCoreApplication::instance()), m_output(std::move(output))
    {
    }
    ~RetiredOutput() override { m_output->stop(); }

private:
    std::unique_ptr<AudioOutput> m_output;
};

void retire(std::unique_ptr<AudioOutput> output)
{
    if (!output)
        return;
    if (!QCoreApplication::instance()) {
        output->stop();  // no event loop: nobody can come in between
        return;
    }
    (new RetiredOutput(std::move(output)))->deleteLater();
}

void writeTail(AudioOutput& output, std::int64_t& left)
{
    if (left <= 0)
        return;
    const std::vector<std::int16_t> zeros(std::size_t(left), 0);
    left -= output.write(zeros.data(), left);
}

} // namespace

SpeechPlayer::SpeechPlayer(AudioOutputFactory output, QObject* parent)
    : QObject(parent), m_factory(std::move(output))
{
    if (!m_factory)
        m_factory = createDefaultAudioOutput;
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SpeechPlayer::tick);
}

SpeechPlayer::~SpeechPlayer()
{
    stop();
    for (Draining& d : m_draining)
        retire(std::move(d.output));
}

void SpeechPlayer::play(std::shared_ptr<SpeechStream> stream)
{
    stop();
    m_stream = std::move(stream);
    m_paused = false;
    m_written = 0;
    m_tailLeft = -1;
    m_pending.clear();
    // The first look comes from the event loop, so no signal is sent from inside play().
    m_timer.setInterval(1);
    m_timer.start();
}

void SpeechPlayer::stop()
{
    retire(std::move(m_output));
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    m_pending.clear();
    m_paused = false;
    if (m_draining.empty())
        m_timer.stop();
}

void SpeechPlayer::setPaused(bool paused)
{
    if (!m_stream || paused == m_paused)
        return;
    m_paused = paused;
    if (m_output)
        m_output->setPaused(paused);
}

void SpeechPlayer::tick()
{
    for (auto it = m_draining.begin(); it != m_draining.end();) {
        writeTail(*it->output, it->silence);
        if (it->silence == 0 && it->output->playedSamples() >= it->until) {
            retire(std::move(it->output));
            it = m_draining.erase(it);
        } else {
            ++it;
        }
    }
    if (!m_stream) {
        if (m_draining.empty())
            m_timer.stop();
        return;
    }
    if (m_paused)
        return;
    // Keep a reference: a handler of our signals may replace the stream.
    const std::shared_ptr<SpeechStream> stream = m_stream;
    const int rate = stream->sampleRate();
    // Until sound starts, look often: the first samples should not wait for a tick.
    m_timer.setInterval(m_output ? kTickMs : 1);
    if (!m_output && rate > 0) {
        m_rate = rate;
        m_output = m_audible ? m_factory() : std::make_unique<NullAudioOutput>();
        if (!m_output->start(rate)) {
            retire(std::exchange(m_output, std::make_unique<NullAudioOutput>()));
            m_output->start(rate);
        }
    }
    if (m_output) {
        bool took = false;
        while (true) {
            if (m_pending.empty()) {
                m_pending = stream->take(rate / 10);
                took = took || !m_pending.empty();
            }
            if (m_pending.empty())
                break;
            const std::int64_t n = m_output->write(m_pending.data(), std::int64_t(m_pending.size()));
            m_written += n;
            m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(n));
            if (!m_pending.empty())
                break;
        }
        if (took && m_consumed)
            m_consumed();
    }
    const std::int64_t heard = m_output ? m_output->playedSamples() : 0;
    for (const SpeechStream::Event& e : stream->takeEvents(heard)) {
        emit event(e);
        if (m_stream != stream)
            return;
    }
    if (!stream->ended())
        return;
    if (!stream->complete()) {
        finish(false);
        return;
    }
    if (m_written < stream->produced() || !m_pending.empty())
        return;
    // Silence after the end keeps the output running until the end has really been heard:
    // sound servers count samples as played while they still hold them.
    if (m_output) {
        if (m_tailLeft < 0)
            m_tailLeft = std::int64_t(kTailSeconds * m_rate);
        writeTail(*m_output, m_tailLeft);
        if (m_output->playedSamples() < m_written)
            return;
    }
    for (const SpeechStream::Event& e : stream->takeEvents(INT64_MAX)) {
        emit event(e);
        if (m_stream != stream)
            return;
    }
    finish(true);
}

void SpeechPlayer::finish(bool complete)
{
    const QString error = m_stream->error();
    m_stream.reset();
    if (m_output && complete) {
        // The output is stopped once the silence after the end has been played too.
        const std::int64_t tail = std::int64_t(kTailSeconds * m_rate);
        m_draining.push_back({std::move(m_output), std::max<std::int64_t>(m_tailLeft, 0), m_written + tail});
    } else {
        retire(std::move(m_output));
    }
    if (m_draining.empty())
        m_timer.stop();
    emit finished(complete, error);
}
