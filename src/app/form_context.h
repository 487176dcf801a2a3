#pragma once

#include "platform/deployment_value.h"

#include <functional>

class AgentControl;
class Autostart;
class Browser;
class Clipboard;
class Clock;
class Dialogs;
class MainView;
class ProverbDatabase;
class SettingsStore;
class SpeechControl;
class Timer;
struct ProgramState;

// What the main form hands out to the modules it composes: the view, the shared values and
// the outside world. Each module takes only the pieces it uses. Held by reference; main()
// owns the pieces.
struct FormContext {
    MainView& view;
    ProgramState& state;
    SettingsStore& settings;
    Dialogs& dialogs;
    AgentControl& agent;
    SpeechControl& speech;
    Clipboard& clipboard;
    Clock& clock;
    ProverbDatabase& database;
    Autostart& autostart;
    Browser& browser;
    DeploymentValue deploymentValue;
    // Uniform in [0, 1), seeded once per run.
    std::function<double()> random;
    // Ends the process at once, without the unload.
    std::function<void(int exitCode)> abort;
    // The window's one-shot timers: 6000 ms pause of the animate button, 500 ms to the
    // greeting, 1000 ms until the recording status hides, 6000 ms to the second daily page.
    Timer& animatePauseTimer;
    Timer& greetingTimer;
    Timer& recordingStatusTimer;
    Timer& secondPageTimer;
};
