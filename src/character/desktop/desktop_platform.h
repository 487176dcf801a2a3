#pragma once

#include <QByteArray>
#include <QString>

// The character needs a window system that lets a program place its windows at screen
// coordinates and keep them above others. X11 does; Qt's Wayland platform does not.
namespace desktop_platform {

struct Environment {
    QByteArray qpaPlatform;     // QT_QPA_PLATFORM
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    QByteArray sessionType;     // XDG_SESSION_TYPE
    QByteArray x11Display;      // DISPLAY
};

Environment current();

// The QT_QPA_PLATFORM to set before the application object exists; empty: leave Qt's choice.
QByteArray choosePlatform(const Environment& env);

// The one line for standard error when the running platform cannot place the character.
QString unplaceableNotice(const QString& platformName, const Environment& env);

// Before QApplication: sets the platform choosePlatform() gives for the process environment.
void prepare();
// After QApplication: takes back what prepare() set, so that programs started from here
// choose for themselves, and writes unplaceableNotice() to standard error, if any.
void reportLimits();

}  // namespace desktop_platform
