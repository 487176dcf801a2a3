/*
 * Declares the clock that answers from the system's local time.
 */
#pragma once

#include "platform/clock.h"

class SystemClock : public Clock
{
public:
    QString todayText() const override;
    int secondsSinceMidnight() const override;
};
