#pragma once

#include "app/main_view.h"
#include "app/program_state.h"
#include "platform/agent.h"

#include <functional>

class Autostart;
class Browser;
class Clipboard;
class Clock;
class Dialogs;
class ProverbDatabase;
class SettingsStore;
class SpeechControl;
class Timer;

// Everything the main window's logic reaches: the view, the shared values and the outside
// world. Held by reference; main() owns the pieces.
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
    // A value the deployment set in lexorama.ini beside the program, or the fallback.
    std::function<QString(const QString& key, const QString& fallback)> deploymentValue;
    // Uniform in [0, 1), seeded once per run.
    std::function<double()> random;
    // Ends the process at once, without the unload.
    std::function<void(int exitCode)> abort;
    // The window's one-shot timers: Timer1 6000 ms (do-something pause), Timer2 500 ms
    // (greeting), Timer3 1000 ms (recording status), tmR 6000 ms (second daily page).
    Timer& animatePauseTimer;
    Timer& greetingTimer;
    Timer& recordingStatusTimer;
    Timer& secondPageTimer;

    // The character the program addresses, or null: every command works without one.
    AgentCharacter* current = nullptr;
};
