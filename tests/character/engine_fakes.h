#pragma once

#include "character/core/engine_clock.h"
#include "character/core/random_source.h"

#include <deque>
#include <map>
#include <vector>

// Time stands still until a test advances it; due callbacks then run in time order.
class FakeEngineClock : public EngineClock
{
public:
    qint64 nowMs() const override { return m_now; }

    // Negative delays count as 0. Ids start at 1 and increase, so callbacks due at the same moment
    // run in the order they were scheduled.
    TimerId callAfter(int ms, std::function<void()> fn) override
    {
        const TimerId id = ++m_lastId;
        m_pending.emplace(std::make_pair(m_now + qMax(0, ms), id), std::move(fn));
        return id;
    }

    // The map is keyed by time, so the id is found by a linear search. An unknown or already-run
    // id is ignored.
    void cancel(TimerId id) override
    {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->first.second == id) {
                m_pending.erase(it);
                return;
            }
        }
    }

    // begin() is re-read on every pass, so callbacks scheduled during fn that fall due by `until`
    // also run. The callback is moved out and erased before it is called. m_now is set to each due
    // time, so at now 0, callAfter(100) followed by advance(250) runs the callback with nowMs() =
    // 100, and the clock then ends at 250.
    void advance(qint64 ms)
    {
        const qint64 until = m_now + ms;
        while (!m_pending.empty() && m_pending.begin()->first.first <= until) {
            auto it = m_pending.begin();
            m_now = it->first.first;
            auto fn = std::move(it->second);
            m_pending.erase(it);
            fn();
        }
        m_now = until;
    }

    std::size_t pendingCount() const { return m_pending.size(); }

private:
    qint64 m_now = 0;
    TimerId m_lastId = 0;
    std::map<std::pair<qint64, TimerId>, std::function<void()>> m_pending;
};

// Hands out the queued values (clamped to the range asked for), then zeros.
class ScriptedRandom : public RandomSource
{
public:
    // The bound is recorded even when no value is consumed. A bound of 1 or less returns 0 without
    // taking a value. Values are clamped, so a queued 5 with n = 3 gives 2.
    int below(int n) override
    {
        asked.push_back(n);
        if (values.empty() || n <= 1)
            return 0;
        const int v = values.front();
        values.pop_front();
        return qBound(0, v, n - 1);
    }

    std::deque<int> values;
    std::vector<int> asked;
};
