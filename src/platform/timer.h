#pragma once

#include <functional>

// A one-shot timer of a window: the logic switches it on and off, the tick calls back.
class Timer
{
public:
    virtual ~Timer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setHandler(std::function<void()> onTick) = 0;
};
