/*
 * Keeps the speed, pitch and volume from the sliders in ProgramState, from which read() builds
 * speech tags, and shows each value in its label. The volume is stored times 1000, and speed and
 * pitch as 16-bit numbers.
 */
#include "reading/speech_parameters.h"

#include "view/main_view.h"
#include "view/program_state.h"

void SpeechParameters::speedChanged()
{
    m_state.speechSpeed = std::int16_t(m_view.value(Control::SpeedSlider));
    m_view.setCaption(Control::SpeedValue, QString::number(m_state.speechSpeed));
}

void SpeechParameters::pitchChanged()
{
    m_state.speechPitch = std::int16_t(m_view.value(Control::PitchSlider));
    m_view.setCaption(Control::PitchValue, QString::number(m_state.speechPitch));
}

void SpeechParameters::volumeChanged()
{
    const int volume = m_view.value(Control::VolumeSlider);
    m_view.setCaption(Control::VolumeValue, QString::number(volume));
    m_state.speechVolume = 1000 * std::int64_t(volume);
}

void SpeechParameters::standardClicked()
{
    // Any value but 1 counts as not ticked and frees the three sliders.
    const bool free = m_view.value(Control::StandardBox) != 1;
    for (Control c : {Control::SpeedSlider, Control::PitchSlider, Control::VolumeSlider})
        m_view.setEnabled(c, free);
}
