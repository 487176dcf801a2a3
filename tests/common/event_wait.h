#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

// Runs the event loop until the condition holds or the time is up; true when it holds.
// An event loop, not a busy one: the speech worker needs the processor.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    check.start(1);
    if (!condition())
        loop.exec();
    return condition();
}
