#pragma once

#include "character/core/engine_clock.h"

#include <QStringList>
#include <functional>

class RandomSource;

// Picks what the character does while it has no request: after a pause, an animation
// of idling level 1; after a longer wait level 2, after a long one level 3 (usually
// sleep). Only one callback is pending at a time, so idling costs nothing between picks.
class IdleScheduler
{
public:
    static constexpr int kMinPauseMs = 4000;
    static constexpr int kMaxPauseMs = 9000;
    static constexpr int kLevel2AfterMs = 60'000;
    static constexpr int kLevel3AfterMs = 240'000;

    IdleScheduler(EngineClock& clock, RandomSource& random);

    // The animation names of the three idling levels (a level may be empty).
    void setLevels(QStringList level1, QStringList level2, QStringList level3);
    void setPickHandler(std::function<void(const QString& animation)> handler) { m_onPick = std::move(handler); }

    // Idling begins now (after a request, a show).
    void start();
    void stop();
    // The picked animation has ended: pause, then pick again.
    void animationDone();

    bool isIdling() const { return m_idling; }
    int levelNow() const;

private:
    void schedulePick();
    void pick();

    EngineClock& m_clock;
    RandomSource& m_random;
    OneShot m_timer;
    QStringList m_levels[3];
    std::function<void(const QString&)> m_onPick;
    bool m_idling = false;
    qint64 m_since = 0;
};
