/*
 * A clock whose date text and time of day are fields a test sets.
 */
#pragma once

#include "platform/clock.h"

class FakeClock : public Clock
{
public:
    QString todayText() const override { return today; }
    int secondsSinceMidnight() const override { return seconds; }

    QString today = "13.12.26";
    /* 3600 seconds past midnight is one o'clock. */
    int seconds = 3600;
};
