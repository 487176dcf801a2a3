/*
 * Runs the idle cycle: start notes when idling began and schedules a pick after a random pause;
 * pick takes a random name from the highest level the waited time allows and hands it to the pick
 * handler, whose owner calls animationDone when that animation ends to schedule the next.
 */
#include "character/core/idle_scheduler.h"

#include "character/core/random_source.h"

IdleScheduler::IdleScheduler(EngineClock& clock, RandomSource& random)
    : m_clock(clock), m_random(random), m_timer(clock)
{
}

void IdleScheduler::setLevels(QStringList level1, QStringList level2, QStringList level3)
{
    m_levels[0] = std::move(level1);
    m_levels[1] = std::move(level2);
    m_levels[2] = std::move(level3);
}

void IdleScheduler::start()
{
    m_idling = true;
    m_since = m_clock.nowMs();
    schedulePick();
}

void IdleScheduler::stop()
{
    m_idling = false;
    m_timer.cancel();
}

void IdleScheduler::animationDone()
{
    if (m_idling)
        schedulePick();
}

int IdleScheduler::levelNow() const
{
    const qint64 waited = m_clock.nowMs() - m_since;
    // For example 90 s after start gives level 2, and 240 s or more gives level 3.
    return waited >= kLevel3AfterMs ? 3 : waited >= kLevel2AfterMs ? 2 : 1;
}

void IdleScheduler::schedulePick()
{
    const int pause = kMinPauseMs + m_random.below(kMaxPauseMs - kMinPauseMs + 1);
    m_timer.start(pause, [this] { pick(); });
}

void IdleScheduler::pick()
{
    // A character without animations for this level idles with a lower one.
    for (int level = levelNow(); level >= 1; --level) {
        const QStringList& names = m_levels[level - 1];
        if (names.isEmpty())
            continue;
        const QString name = names.at(m_random.below(int(names.size())));
        if (m_onPick)
            m_onPick(name);
        // A pick schedules no new pause itself; nothing follows until animationDone is called.
        return;
    }
    // Nothing to idle with: stay at rest, no timers.
}
