#pragma once

#include <QString>

class Dialogs;
class ReadingCommands;
class SettingsStore;
struct FormContext;

namespace reading {
// A character file was refused: tells the user and forgets the stored character, so that the
// next start takes the default one. Whether the program ends is the caller's to decide.
void reportRefusedCharacter(Dialogs& dialogs, SettingsStore& settings);
} // namespace reading

// Choosing another character file, the animation list, and the character's pop-up command.
class CharacterChoice
{
public:
    CharacterChoice(FormContext& context, ReadingCommands& commands) : m_ctx(context), m_commands(commands) {}

    void chooseAnother();
    void fillAnimationList();
    void initPopupMenuCmds();
    void animationListClick();
    void animationListDoubleClick();
    void animationListGotFocus();

    // The phrases a newly loaded character greets with, one string of "|" alternatives.
    static QString greetingPhrases(const QString& languageCode);

private:
    FormContext& m_ctx;
    ReadingCommands& m_commands;
};
