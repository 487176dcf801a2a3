#pragma once

#include "platform/browser.h"

// The desktop's default browser, through the desktop's own way of opening addresses.
class DesktopBrowser : public Browser
{
public:
    // False when the address is no URL or the desktop could not hand it to a browser.
    bool open(const QString& address) override;
};
