#pragma once

#include "platform/agent.h"

// A character engine that loads nothing: for benchmarks of the window's own work.
class NoAgent : public AgentControl
{
public:
    bool load(const QString&, const QString&, QString* = nullptr) override { return false; }
    AgentCharacter* character(const QString&) override { return nullptr; }
    void unload(const QString&) override {}
    bool audioOutputEnabled() const override { return true; }
    bool soundEffectsEnabled() const override { return true; }
    void setPropertySheetVisible(bool) override {}
};
