#pragma once

#include <QString>

class AgentControl;
class MainView;
class SettingsStore;
class Timer;
struct ProgramState;

// The character component's events, the recording notifications and the check boxes that
// steer the character's balloon and sound effects.
class AgentEvents
{
public:
    AgentEvents(MainView& view, ProgramState& state, SettingsStore& settings, AgentControl& agent,
                Timer& recordingStatusTimer)
        : m_view(view), m_state(state), m_settings(settings), m_agent(agent), m_recordingStatusTimer(recordingStatusTimer)
    {
    }

    void command(const QString& name);
    void agentPropertyChange();
    void speechProgress(int third);
    void speechFinished();
    void hideRecordingStatus();
    void balloonClicked();
    // The sound effects box; the other output style box has no handler of its own.
    void soundEffectsClicked();

private:
    MainView& m_view;
    ProgramState& m_state;
    SettingsStore& m_settings;
    AgentControl& m_agent;
    Timer& m_recordingStatusTimer;
};
