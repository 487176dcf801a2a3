#pragma once

#include <QString>

// The per-user entry that starts a program at login.
class Autostart
{
public:
    virtual ~Autostart() = default;
    virtual bool setRunEntry(const QString& name, const QString& executable) = 0;
    virtual bool deleteRunEntry(const QString& name) = 0;
};
