#include "character/desktop/desktop_platform.h"

#include <QGuiApplication>
#include <cstdio>
#include <optional>

namespace desktop_platform {

Environment current()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY")};
}

QByteArray choosePlatform(const Environment& env)
{
    if (!env.qpaPlatform.isEmpty())
        return {};  // the user's word
    const bool wayland = !env.waylandDisplay.isEmpty() || env.sessionType == "wayland";
    if (!wayland || env.x11Display.isEmpty())
        return {};
    // A Wayland client may neither place its windows nor keep them above others, and the
    // compositors offer no protocol for it that GNOME and KDE share: a desktop character
    // that stands where the program says has to be an X11 client. So the whole program runs
    // on XWayland (the balloon and the menus are placed in the character's coordinates),
    // and falls back to Wayland should the X server not answer.
    return "xcb;wayland";
}

QString unplaceableNotice(const QString& platformName, const Environment& env)
{
    if (!platformName.startsWith(QLatin1String("wayland")))
        return {};
    if (!env.qpaPlatform.isEmpty() && !env.x11Display.isEmpty())
        return QStringLiteral("lexorama: on Qt's Wayland platform (QT_QPA_PLATFORM=%1) the character cannot be "
                              "placed, moved or kept above other windows; without that setting it runs on XWayland")
            .arg(QString::fromLocal8Bit(env.qpaPlatform));
    return QStringLiteral("lexorama: this Wayland session has no X server (XWayland): the character cannot be "
                          "placed, moved or kept above other windows");
}

namespace {
// The environment as the user gave it, before prepare() chose a platform.
std::optional<Environment> g_original;
}  // namespace

void prepare()
{
    g_original = current();
    if (const QByteArray platform = choosePlatform(*g_original); !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

void reportLimits()
{
    // Programs started from here (the browser) choose their own platform again.
    if (g_original && g_original->qpaPlatform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    const QString notice = unplaceableNotice(QGuiApplication::platformName(), g_original.value_or(current()));
    if (!notice.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(notice));
}

}  // namespace desktop_platform
