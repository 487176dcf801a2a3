#pragma once

#include "platform/browser.h"

#include <QStringList>

class FakeBrowser : public Browser
{
public:
    bool open(const QString& address) override
    {
        opened.append(address);
        /* The address is recorded even when `works` is false and failure is reported. */
        return works;
    }

    QStringList opened;
    bool works = true;
};
