/*
 * Reads the local date in the system locale's short format, and the seconds elapsed since local
 * midnight.
 */
#include "platform/real/system_clock.h"

#include <QDate>
#include <QLocale>
#include <QTime>

QString SystemClock::todayText() const
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

int SystemClock::secondsSinceMidnight() const
{
    return QTime(0, 0).secsTo(QTime::currentTime());
}
