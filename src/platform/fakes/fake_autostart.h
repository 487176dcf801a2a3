/*
 * Stands in for the login-start entries with a map from name to executable.
 */
#pragma once

#include "platform/autostart.h"

#include <QMap>

class FakeAutostart : public Autostart
{
public:
    bool setRunEntry(const QString& name, const QString& executable) override
    {
        /* With `writable` false, setting fails and the map stays unchanged; deleting fails only
           when the name is absent. */
        if (!writable)
            return false;
        entries.insert(name, executable);
        return true;
    }
    bool deleteRunEntry(const QString& name) override { return entries.remove(name) > 0; }

    QMap<QString, QString> entries;
    bool writable = true;
};
