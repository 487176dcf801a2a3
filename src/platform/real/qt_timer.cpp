#include "platform/real/qt_timer.h"

QtTimer::QtTimer(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    // The default coarse timer may fire 5% early or late; our intervals are meant as stated.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_handler)
            m_handler();
    });
}
