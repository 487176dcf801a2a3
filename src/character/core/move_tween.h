#pragma once

#include "character/core/engine_clock.h"

#include <QPoint>
#include <functional>

// Slides a character from where it stands to a target in steps on the engine clock; a
// move takes the same time whatever its distance. Owned by the character's actor, which
// places the character at each step.
class MoveTween
{
public:
    // A move without a given speed takes this long, whatever the distance.
    static constexpr int kDurationMs = 1000;
    static constexpr int kStepMs = 30;

    explicit MoveTween(EngineClock& clock);

    // Called with each position on the way, the target last.
    void setStepHandler(std::function<void(QPoint)> handler) { m_step = std::move(handler); }
    // Called once the target is reached, not after cancel().
    void setEndHandler(std::function<void()> handler) { m_ended = std::move(handler); }

    void start(QPoint from, QPoint target);
    void cancel();
    bool isMoving() const { return m_moving; }

private:
    void step();

    EngineClock& m_clock;
    OneShot m_timer;
    std::function<void(QPoint)> m_step;
    std::function<void()> m_ended;
    QPoint m_from;
    QPoint m_target;
    qint64 m_start = 0;
    bool m_moving = false;
};
