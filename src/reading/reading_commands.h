#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class AgentControl;
class MainView;
class Timer;
struct ProgramState;

// The four command buttons (animate, stop, read, move), the text box's availability rules
// and the composition of the text the character speaks.
class ReadingCommands
{
public:
    static constexpr int kMaxTextLength = 33000;

    // random: uniform in [0, 1), for the animation and the place a move goes to.
    ReadingCommands(MainView& view, ProgramState& state, AgentControl& agent, Timer& animatePauseTimer,
                    std::function<double()> random)
        : m_view(view), m_state(state), m_agent(agent), m_animatePauseTimer(animatePauseTimer), m_random(std::move(random))
    {
    }

    // The four buttons; each first cuts the text box to kMaxTextLength.

    // A random animation; the button rests until animatePauseEnded().
    void animate();
    void stop();
    // The text box's text, with speech tags unless "Standard" is ticked.
    void read();
    // Somewhere at random on the screen.
    void move();
    // Makes available what needs a loaded character.
    void enableControls();
    void speakTextChanged();
    void speakTextGotFocus();
    // The animate button's pause timer ran out.
    void animatePauseEnded();
    // Holds the reading where it is, or goes on with it; nothing when nothing is being said.
    void pauseOrResume();
    // Reads on from the start of the next (1) or previous (-1) sentence of the text that
    // Read! gave; nothing while the character says anything else.
    void stepSentence(int step);
    // The reading menu in the interface language of that index; other indexes change nothing.
    void showMenuCaptions(std::uint8_t languageIndex);
    // The text with speech tags from the current slider values, unless "Standard" is ticked.
    QString buildSpeechText(const QString& text) const;
    // The character's words as heard, in the text it was given: marked in the text box
    // while the box's own text is being read.
    void wordSpoken(const QString& spokenText, int position, int length);
    void speechEnded(const QString& spokenText);

private:
    void cutText();
    void forgetBoxSpeech();
    // Says `rest` of the text that Read! gave, which begins at `offset` of it.
    void speakOn(const QString& rest, int offset);

    MainView& m_view;
    ProgramState& m_state;
    AgentControl& m_agent;
    Timer& m_animatePauseTimer;
    std::function<double()> m_random;
    // What Read! gave, for the sentence steps and the marked word: the text, where the speech
    // being heard starts in it, the text with tags handed to the character for that, and the
    // length of those tags.
    QString m_readText;
    int m_readFrom = 0;
    int m_lastHeardAt = -1;  // in m_readText: the word last heard, if any
    QString m_readSpoken;
    int m_readTagLength = 0;
};
