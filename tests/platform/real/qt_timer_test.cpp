#include "platform/real/qt_timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

// The window's timers stand for stated intervals (6000 ms pauses): a coarse timer may be
// 300 ms off either way.
TEST(QtTimer, IsPreciseAndFires)
{
    QtTimer timer(20);
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    int ticks = 0;
    timer.setHandler([&] {
        ++ticks;
        timer.stop();
    });
    timer.start();
    QElapsedTimer waited;
    waited.start();
    while (ticks == 0 && !waited.hasExpired(5000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, 1);
}
