/*
 * Implements EngineClock with Qt: a QElapsedTimer started at construction gives the time, and each
 * callAfter makes its own single-shot precise QTimer, kept in a map under a fresh id until it
 * fires or is cancelled; only timers still in the map ever run their callback.
 */
#include "character/core/engine_clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <unordered_map>

namespace {

class QtEngineClock : public EngineClock
{
public:
    QtEngineClock() { m_elapsed.start(); }
    ~QtEngineClock() override
    {
        for (auto& [id, timer] : m_timers)
            delete timer;
    }

    qint64 nowMs() const override { return m_elapsed.elapsed(); }

    TimerId callAfter(int ms, std::function<void()> fn) override
    {
        // Ids start at 1, so 0 is never issued, which OneShot relies on to mean no pending call.
        const TimerId id = ++m_lastId;
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // The entry is erased before fn runs, so cancelling this id from inside fn does nothing,
        // and deleteLater defers freeing the timer whose signal is being delivered.
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, fn = std::move(fn)] {
            auto it = m_timers.find(id);
            if (it == m_timers.end())
                return;
            it->second->deleteLater();
            m_timers.erase(it);
            fn();
        });
        m_timers.emplace(id, timer);
        timer->start(qMax(0, ms));
        return id;
    }

    void cancel(TimerId id) override
    {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        it->second->stop();
        it->second->deleteLater();
        m_timers.erase(it);
    }

private:
    QElapsedTimer m_elapsed;
    TimerId m_lastId = 0;
    std::unordered_map<TimerId, QTimer*> m_timers;
};

}  // namespace

std::unique_ptr<EngineClock> createQtEngineClock()
{
    return std::make_unique<QtEngineClock>();
}
