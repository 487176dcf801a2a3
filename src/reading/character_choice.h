#pragma once

#include <QString>

struct FormContext;
class ReadingCommands;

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
