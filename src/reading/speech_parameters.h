#pragma once

class MainView;
struct ProgramState;

// The speed, pitch and volume sliders with their value labels, and the "Standard" switch
// that hands all three over to the speech engine's own settings.
class SpeechParameters
{
public:
    SpeechParameters(MainView& view, ProgramState& state) : m_view(view), m_state(state) {}

    void speedChanged();
    void pitchChanged();
    void volumeChanged();
    void standardClicked();

private:
    MainView& m_view;
    ProgramState& m_state;
};
