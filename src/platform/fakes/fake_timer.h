/*
 * Timer whose ticks are driven by the test.
 */
#pragma once

#include "platform/timer.h"

// Never fires by itself: tests call tick().
class FakeTimer : public Timer
{
public:
    void start() override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void setHandler(std::function<void()> onTick) override { handler = std::move(onTick); }
    // tick runs the handler whether or not the timer is active, so a test can also fire a stopped
    // timer.
    void tick()
    {
        // With no handler set, tick does nothing.
        if (handler)
            handler();
    }

    bool active = false;
    std::function<void()> handler;
};
