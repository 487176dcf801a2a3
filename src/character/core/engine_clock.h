#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// Time for the character engine: the current time and one-shot callbacks. The engine
// keeps at most a handful of pending callbacks (one per frame, one per move step, one
// for the next idle pick), so an idle character costs no CPU between them.
class EngineClock
{
public:
    using TimerId = quint64;

    virtual ~EngineClock() = default;
    virtual qint64 nowMs() const = 0;
    // Calls fn once after ms milliseconds (0: on the next turn of the event loop).
    virtual TimerId callAfter(int ms, std::function<void()> fn) = 0;
    // Cancelling an id that already fired or was never issued does nothing.
    virtual void cancel(TimerId id) = 0;
};

// The real clock: a monotonic timer and one single-shot QTimer per callback.
std::unique_ptr<EngineClock> createQtEngineClock();

// A one-shot timer slot owned by one component: starting it again replaces the pending
// callback, and destroying it cancels it, so no callback outlives its owner.
class OneShot
{
public:
    explicit OneShot(EngineClock& clock) : m_clock(clock) {}
    ~OneShot() { cancel(); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;

    void start(int ms, std::function<void()> fn)
    {
        cancel();
        m_id = m_clock.callAfter(ms, [this, fn = std::move(fn)] {
            m_id = 0;
            fn();
        });
    }
    void cancel()
    {
        if (m_id != 0)
            m_clock.cancel(m_id);
        m_id = 0;
    }
    bool isActive() const { return m_id != 0; }

private:
    EngineClock& m_clock;
    EngineClock::TimerId m_id = 0;
};
