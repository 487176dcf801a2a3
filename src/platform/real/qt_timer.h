#pragma once

#include "platform/timer.h"

#include <QTimer>

// A single-shot QTimer behind the Timer interface; it lives in the thread that creates it.
class QtTimer : public Timer
{
public:
    explicit QtTimer(int intervalMs);

    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setHandler(std::function<void()> onTick) override { m_handler = std::move(onTick); }
    Qt::TimerType timerType() const { return m_timer.timerType(); }

private:
    QTimer m_timer;
    std::function<void()> m_handler;
};
