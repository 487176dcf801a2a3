#pragma once

#include <QString>

// Opens an address in the user's default browser.
class Browser
{
public:
    virtual ~Browser() = default;
    virtual bool open(const QString& address) = 0;
};
