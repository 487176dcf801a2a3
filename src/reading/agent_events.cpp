#include "reading/agent_events.h"

#include "app/form_context.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"
#include "platform/timer.h"
#include "reading/balloon_style.h"

void AgentEvents::command(const QString& name)
{
    if (name == QLatin1String("AdvCharOptions"))
        m_ctx.agent.setPropertySheetVisible(true);
}

void AgentEvents::agentPropertyChange()
{
    m_ctx.view.setEnabled(Control::SoundEffectsBox, m_ctx.agent.soundEffectsEnabled());
}

void AgentEvents::speechProgress(int third)
{
    m_ctx.view.setCaption(Control::RecordingStatusText, QString::number(third));
}

void AgentEvents::speechFinished()
{
    m_ctx.view.setCaption(Control::RecordingStatusText, m_ctx.state.finishedText);
    m_ctx.recordingStatusTimer.start();
}

void AgentEvents::hideRecordingStatus()
{
    m_ctx.view.setVisible(Control::RecordingStatus, false);
    m_ctx.recordingStatusTimer.stop();
}

void AgentEvents::balloonClicked()
{
    const bool on = m_ctx.view.value(Control::BalloonBox) == 1;
    m_ctx.settings.setValue(setting_keys::kBalloon, on ? QString() : setting_keys::kSwitchedOff);
    if (AgentCharacter* c = m_ctx.current)
        reading::setBalloonShown(*c, on);
}

void AgentEvents::soundEffectsClicked()
{
    if (m_ctx.current)
        m_ctx.current->setSoundEffectsOn(m_ctx.view.value(Control::SoundEffectsBox) != 0);
}
