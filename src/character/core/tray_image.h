#pragma once

#include <QImage>

namespace acs {
struct Character;
struct TrayIcon;
}

// The picture of a character's notification-area icon: the character file's own tray
// icon where it has a readable one, otherwise its rest pose, scaled to fit kTraySize.
constexpr int kTraySize = 32;
QImage characterTrayImage(const acs::Character& character);

// The stored icon (a colour DIB and a 1-bit AND mask) as an image with alpha; null when
// either DIB cannot be read.
QImage trayIconImage(const acs::TrayIcon& icon);
