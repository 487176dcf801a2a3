#pragma once

#include <QString>

struct FormContext;

// The four command buttons (animate, stop, read, move), the text box's availability rules
// and the composition of the text the character speaks.
class ReadingCommands
{
public:
    static constexpr int kMaxTextLength = 33000;

    explicit ReadingCommands(FormContext& context) : m_ctx(context) {}

    // Index 0 animate, 1 stop, 2 read, 3 move; any other index only cuts the text.
    void command1Click(int index);
    // Makes available what needs a loaded character.
    void enableControls();
    void speakTextChanged();
    void speakTextGotFocus();
    void timer1Tick();
    // The text with speech tags from the current slider values, unless "Standard" is ticked.
    QString buildSpeechText(const QString& text) const;

private:
    void animate();
    void read();
    void move();

    FormContext& m_ctx;
};
