/*
 * Handles events from the character component and the check boxes for the balloon and sound
 * effects. Their effects go to the view, the settings store and the loaded character held in
 * ProgramState. Speech progress shows its number as the recording status text. When speech
 * finishes, the text switches to the state's finished text and the one-shot timer starts.
 * hideRecordingStatus hides the status and stops that timer again.
 */
#include "reading/agent_events.h"

#include "platform/agent.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"
#include "platform/timer.h"
#include "reading/balloon_style.h"
#include "view/main_view.h"
#include "view/program_state.h"

void AgentEvents::command(const QString& name)
{
    if (name == QLatin1String("AdvCharOptions"))
        m_agent.setPropertySheetVisible(true);
}

void AgentEvents::agentPropertyChange()
{
    // The box's enabled state follows the component's sound effects setting on every property
    // change.
    m_view.setEnabled(Control::SoundEffectsBox, m_agent.soundEffectsEnabled());
}

void AgentEvents::speechProgress(int third)
{
    m_view.setCaption(Control::RecordingStatusText, QString::number(third));
}

void AgentEvents::speechFinished()
{
    m_view.setCaption(Control::RecordingStatusText, m_state.finishedText);
    m_recordingStatusTimer.start();
}

void AgentEvents::hideRecordingStatus()
{
    m_view.setVisible(Control::RecordingStatus, false);
    m_recordingStatusTimer.stop();
}

void AgentEvents::balloonClicked()
{
    const bool on = m_view.value(Control::BalloonBox) == 1;
    // Only exactly 1 counts as ticked and stores the empty string; anything else stores
    // kSwitchedOff. The store is written even when no character is loaded.
    m_settings.setValue(setting_keys::kBalloon, on ? QString() : setting_keys::kSwitchedOff);
    if (AgentCharacter* c = m_state.character)
        reading::setBalloonShown(*c, on);
}

void AgentEvents::soundEffectsClicked()
{
    // Here any nonzero box value counts as on, unlike the balloon box, which needs exactly 1.
    if (m_state.character)
        m_state.character->setSoundEffectsOn(m_view.value(Control::SoundEffectsBox) != 0);
}
