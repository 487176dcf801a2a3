#pragma once

#include <QString>

struct FormContext;

// The character component's events, the recording notifications and the check boxes that
// steer the character's balloon and sound effects.
class AgentEvents
{
public:
    explicit AgentEvents(FormContext& context) : m_ctx(context) {}

    void command(const QString& name);
    void agentPropertyChange();
    void speechProgress(int third);
    void speechFinished();
    void timer3Tick();
    void balloonClicked();
    void outputStyleClicked(int index);

private:
    FormContext& m_ctx;
};
