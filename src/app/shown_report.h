#pragma once

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

// With LEXORAMA_REPORT_SHOWN set, prints "shown" on standard output once the window has
// first been drawn on the screen: how the start-up benchmark times a start. Call after show().
inline void reportWhenShown(QWidget& window)
{
    if (!qEnvironmentVariableIsSet("LEXORAMA_REPORT_SHOWN") || !window.windowHandle())
        return;
    class Watch : public QObject
    {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
                watched->removeEventFilter(this);
                // Widgets draw while the exposure is handled: report once that is done.
                QTimer::singleShot(0, [] {
                    std::puts("shown");
                    std::fflush(stdout);
                });
                deleteLater();
            }
            return false;
        }
    };
    window.windowHandle()->installEventFilter(new Watch(window.windowHandle()));
}
