#pragma once

#include "platform/deployment_value.h"

class Browser;
class Clock;
class SettingsStore;
class Timer;
struct ProgramState;

// Once a day, at the first start of that day, two pages open in the user's browser: the first
// at the end of the main window's load, the second six seconds later.
class DailyPages
{
public:
    DailyPages(const ProgramState& state, SettingsStore& settings, Clock& clock, Browser& browser,
               Timer& secondPageTimer, DeploymentValue deploymentValue)
        : m_state(state)
        , m_settings(settings)
        , m_clock(clock)
        , m_browser(browser)
        , m_secondPageTimer(secondPageTimer)
        , m_deploymentValue(std::move(deploymentValue))
    {
    }

    // The end of the load: nothing when the pages were opened today already.
    void atLoad();
    // The second page timer's one tick.
    void openSecondPage();

private:
    void open(const char* key, const char* page);

    const ProgramState& m_state;
    SettingsStore& m_settings;
    Clock& m_clock;
    Browser& m_browser;
    Timer& m_secondPageTimer;
    DeploymentValue m_deploymentValue;
};
