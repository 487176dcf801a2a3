#include "reading/agent_events.h"

#include "app/form_context.h"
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
    m_ctx.view.setEnabled(Control::OutputStyleOption0, m_ctx.agent.soundEffectsEnabled());
}

void AgentEvents::speechProgress(int third)
{
    m_ctx.view.setCaption(Control::Label1, QString::number(third));
}

void AgentEvents::speechFinished()
{
    m_ctx.view.setCaption(Control::Label1, m_ctx.state.finishedText);
    m_ctx.timer3.start();
}

void AgentEvents::timer3Tick()
{
    m_ctx.view.setVisible(Control::Frame6, false);
    m_ctx.timer3.stop();
}

void AgentEvents::balloonClicked()
{
    const bool on = m_ctx.view.value(Control::ChcBlase) == 1;
    m_ctx.settings.setValue(QStringLiteral("blase"), on ? QString() : QStringLiteral("deaktiv"));
    if (AgentCharacter* c = m_ctx.current)
        reading::setBalloonShown(*c, on);
}

void AgentEvents::outputStyleClicked(int index)
{
    if (index == 0 && m_ctx.current)
        m_ctx.current->setSoundEffectsOn(m_ctx.view.value(Control::OutputStyleOption0) != 0);
}
