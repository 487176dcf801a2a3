#pragma once

struct FormContext;

// The speed, pitch and volume sliders with their value labels, and the "Standard" switch
// that hands all three over to the speech engine's own settings.
class SpeechParameters
{
public:
    explicit SpeechParameters(FormContext& context) : m_ctx(context) {}

    void speedChanged();
    void pitchChanged();
    void volumeChanged();
    void standardClicked();

private:
    FormContext& m_ctx;
};
