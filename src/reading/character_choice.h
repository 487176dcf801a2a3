#pragma once

#include <QString>
#include <functional>

class AgentControl;
class Dialogs;
class MainView;
class ReadingCommands;
class SettingsStore;
struct ProgramState;

namespace reading {
// A character file was refused: tells the user and forgets the stored character, so that the
// next start takes the default one. Whether the program ends is the caller's to decide.
void reportRefusedCharacter(Dialogs& dialogs, SettingsStore& settings);
} // namespace reading

// Choosing another character file, the animation list, and the character's pop-up command.
class CharacterChoice
{
public:
    // abort ends the process at once, without the unload: a character that cannot be loaded,
    // when the default cannot be loaded either.
    CharacterChoice(MainView& view, ProgramState& state, SettingsStore& settings, Dialogs& dialogs, AgentControl& agent,
                    std::function<void(int exitCode)> abort, ReadingCommands& commands)
        : m_view(view)
        , m_state(state)
        , m_settings(settings)
        , m_dialogs(dialogs)
        , m_agent(agent)
        , m_abort(std::move(abort))
        , m_commands(commands)
    {
    }

    void chooseAnother();
    void fillAnimationList();
    void initPopupMenuCmds();
    void animationListClick();
    void animationListDoubleClick();
    void animationListGotFocus();

    // The phrases a newly loaded character greets with, one string of "|" alternatives.
    static QString greetingPhrases(const QString& languageCode);

private:
    MainView& m_view;
    ProgramState& m_state;
    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    AgentControl& m_agent;
    std::function<void(int exitCode)> m_abort;
    ReadingCommands& m_commands;
};
