#pragma once

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include <functional>

// Calls `then` once the window has first been drawn on the screen. Call after show().
inline void whenFirstDrawn(QWidget& window, std::function<void()> then)
{
    if (!window.windowHandle())
        return;
    class Watch : public QObject
    {
    public:
        Watch(QObject* parent, std::function<void()> then) : QObject(parent), m_then(std::move(then)) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
                watched->removeEventFilter(this);
                // Widgets draw while the exposure is handled: call once that is done.
                QTimer::singleShot(0, std::move(m_then));
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> m_then;
    };
    window.windowHandle()->installEventFilter(new Watch(window.windowHandle(), std::move(then)));
}

// With LEXORAMA_REPORT_SHOWN set, prints "shown" on standard output once the window has
// first been drawn on the screen: how the start-up benchmark times a start. Call after show().
inline void reportWhenShown(QWidget& window)
{
    if (!qEnvironmentVariableIsSet("LEXORAMA_REPORT_SHOWN"))
        return;
    whenFirstDrawn(window, [] {
        std::puts("shown");
        std::fflush(stdout);
    });
}
