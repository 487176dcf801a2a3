#include "reading/speech_parameters.h"

#include "app/form_context.h"

void SpeechParameters::speedChanged()
{
    m_ctx.state.speechSpeed = std::int16_t(m_ctx.view.value(Control::SpeedSlider));
    m_ctx.view.setCaption(Control::SpeedValue, QString::number(m_ctx.state.speechSpeed));
}

void SpeechParameters::pitchChanged()
{
    m_ctx.state.speechPitch = std::int16_t(m_ctx.view.value(Control::PitchSlider));
    m_ctx.view.setCaption(Control::PitchValue, QString::number(m_ctx.state.speechPitch));
}

void SpeechParameters::volumeChanged()
{
    const int volume = m_ctx.view.value(Control::VolumeSlider);
    m_ctx.view.setCaption(Control::VolumeValue, QString::number(volume));
    m_ctx.state.speechVolume = 1000 * std::int64_t(volume);
}

void SpeechParameters::standardClicked()
{
    const bool free = m_ctx.view.value(Control::StandardBox) != 1;
    for (Control c : {Control::SpeedSlider, Control::PitchSlider, Control::VolumeSlider})
        m_ctx.view.setEnabled(c, free);
}
