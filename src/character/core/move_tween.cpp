/*
 * Slides a point linearly to its target: start() stamps the clock and arms a one-shot timer, and
 * each step() reports a position and rearms until kDurationMs has passed.
 */
#include "character/core/move_tween.h"

#include <QtGlobal>

MoveTween::MoveTween(EngineClock& clock) : m_clock(clock), m_timer(clock) {}

void MoveTween::start(QPoint from, QPoint target)
{
    m_from = from;
    m_target = target;
    m_start = m_clock.nowMs();
    m_moving = true;
    m_timer.start(kStepMs, [this] { step(); });
}

void MoveTween::cancel()
{
    m_timer.cancel();
    m_moving = false;
}

void MoveTween::step()
{
    // Progress comes from elapsed time, not from steps counted: 500 ms in, (0,0) to (100,40) gives
    // (50,20).
    const double t = qBound(0.0, double(m_clock.nowMs() - m_start) / kDurationMs, 1.0);
    const QPoint delta = m_target - m_from;
    if (m_step)
        m_step(QPoint(m_from.x() + qRound(delta.x() * t), m_from.y() + qRound(delta.y() * t)));
    if (t < 1.0) {
        m_timer.start(kStepMs, [this] { step(); });
        return;
    }
    cancel();
    if (m_ended)
        m_ended();
}
