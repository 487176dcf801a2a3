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
    void hideRecordingStatus();
    void balloonClicked();
    // The sound effects box; the other output style box has no handler of its own.
    void soundEffectsClicked();

private:
    FormContext& m_ctx;
};
