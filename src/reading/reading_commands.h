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
    // The character's words as heard, in the text it was given: marked in the text box
    // while the box's own text is being read.
    void wordSpoken(const QString& spokenText, int position, int length);
    void speechEnded(const QString& spokenText);

private:
    void animate();
    void read();
    void move();

    void forgetBoxSpeech();

    FormContext& m_ctx;
    QString m_boxSpeech;  // the last text read from the box, as handed to the character
    int m_boxTagLength = 0;
};
