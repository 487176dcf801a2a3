/*
 * Checks how the desktop build picks a Qt platform from the session's environment, and the
 * one-line notice it prints when the character cannot be placed. Each test runs a table of
 * Environment values through a free function and compares the result. An empty platform means no
 * override is requested. A non-empty notice is the only output for the unplaceable case.
 */
#include "character/desktop/desktop_platform.h"

#include <gtest/gtest.h>

using desktop_platform::Environment;

// As the cases use them, the four Environment fields are the user's own platform request, the
// Wayland socket, the session type and the X display. "xcb;wayland" is expected in these rows only
// when Wayland shows through the socket or the session type, an X display exists for XWayland, and
// the user asked for nothing.
TEST(DesktopPlatform, RunsOnXWaylandInWaylandSessionsAndRespectsTheUsersChoice)
{
    struct Case {
        const char* what;
        Environment env;
        QByteArray platform;
    };
    const Case cases[] = {
        {"X11 session", {"", "", "x11", ":0"}, ""},
        {"Wayland with XWayland", {"", "wayland-0", "wayland", ":0"}, "xcb;wayland"},
        {"Wayland socket without session type", {"", "wayland-0", "", ":1"}, "xcb;wayland"},
        {"session type without socket variable", {"", "", "wayland", ":1"}, "xcb;wayland"},
        {"Wayland without XWayland", {"", "wayland-0", "wayland", ""}, ""},
        {"user asks for Wayland", {"wayland", "wayland-0", "wayland", ":0"}, ""},
        {"user asks for X11", {"xcb", "wayland-0", "wayland", ":0"}, ""},
        {"no session at all", {"", "", "", ""}, ""},
    };
    // c.what goes into the failure message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(desktop_platform::choosePlatform(c.env), c.platform) << c.what;
}

// X11 and offscreen platforms need no notice even without XWayland. The Wayland platforms get one
// line naming the cause.
TEST(DesktopPlatform, OneLineOnlyWhereTheCharacterCannotBePlaced)
{
    const Environment noXWayland{"", "wayland-0", "wayland", ""};
    const Environment userWayland{"wayland", "wayland-0", "wayland", ":0"};
    EXPECT_TRUE(desktop_platform::unplaceableNotice(QStringLiteral("xcb"), noXWayland).isEmpty());
    EXPECT_TRUE(desktop_platform::unplaceableNotice(QStringLiteral("offscreen"), noXWayland).isEmpty());

    const QString missing = desktop_platform::unplaceableNotice(QStringLiteral("wayland"), noXWayland);
    EXPECT_TRUE(missing.contains(QLatin1String("no X server (XWayland)"))) << missing.toStdString();
    // "wayland-egl" counts as Wayland as well. Because the user chose it, the notice points at
    // their QT_QPA_PLATFORM setting rather than at a missing X server.
    const QString chosen = desktop_platform::unplaceableNotice(QStringLiteral("wayland-egl"), userWayland);
    EXPECT_TRUE(chosen.contains(QLatin1String("QT_QPA_PLATFORM=wayland"))) << chosen.toStdString();
    for (const QString& line : {missing, chosen}) {
        EXPECT_TRUE(line.startsWith(QLatin1String("lexorama: ")));
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    }
}
