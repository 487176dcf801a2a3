#pragma once

class EngineView;
class SpeechControl;
struct ProgramState;

// The speech engine window's logic: lists the engines of its own speech control, lets the user
// try one at a speed and pitch, and applies the choice to its own control and to the main
// window's (the one that records). Test is only available once OK has applied what changed.
class EngineWindow
{
public:
    EngineWindow(EngineView& view, SpeechControl& own, SpeechControl& main, ProgramState& state);

    // Once per creation of the window.
    void load();
    void engineClicked();
    void speedChanged();
    void pitchChanged();
    void okClicked();
    void testClicked();
    // Shows the selected engine's language identifier in place of the test sentence.
    void showLanguageId();
    // The window goes away: a test sentence still being spoken stops with it.
    void unloaded();

private:
    int selectedEngine() const;

    EngineView& m_view;
    SpeechControl& m_own;
    SpeechControl& m_main;
    ProgramState& m_state;
};
