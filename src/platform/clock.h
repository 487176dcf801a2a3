#pragma once

#include <QString>

// Today's date and the time of day, as the program needs them.
class Clock
{
public:
    virtual ~Clock() = default;
    // Today's date in the user's short date format.
    virtual QString todayText() const = 0;
    virtual int secondsSinceMidnight() const = 0;
};
