#pragma once

class Autostart;
class Dialogs;
class SettingsStore;
class Timer;
struct ProgramState;

// The greeting at login: the Extras items that enter the program into the user's autostart
// with a message of their own or take it out again, and the greeting the character speaks
// once, half a second after the main window's load.
class Greeting
{
public:
    Greeting(ProgramState& state, SettingsStore& settings, Dialogs& dialogs, Autostart& autostart, Timer& greetingTimer)
        : m_state(state), m_settings(settings), m_dialogs(dialogs), m_autostart(autostart), m_greetingTimer(greetingTimer)
    {
    }

    void switchOn();
    void switchOff();
    // The one tick of the greeting timer.
    void greet();

private:
    ProgramState& m_state;
    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    Autostart& m_autostart;
    Timer& m_greetingTimer;
};
