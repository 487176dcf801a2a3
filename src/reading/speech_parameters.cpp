#include "reading/speech_parameters.h"

#include "app/form_context.h"

void SpeechParameters::speedChanged()
{
    m_ctx.state.speechSpeed = std::int16_t(m_ctx.view.value(Control::HScroll1));
    m_ctx.view.setCaption(Control::LblBrz, QString::number(m_ctx.state.speechSpeed));
}

void SpeechParameters::pitchChanged()
{
    m_ctx.state.speechPitch = std::int16_t(m_ctx.view.value(Control::HScroll2));
    m_ctx.view.setCaption(Control::Lblton, QString::number(m_ctx.state.speechPitch));
}

void SpeechParameters::volumeChanged()
{
    const int volume = m_ctx.view.value(Control::HScroll3);
    m_ctx.view.setCaption(Control::LblVol, QString::number(volume));
    m_ctx.state.speechVolume = 1000 * std::int64_t(volume);
}

void SpeechParameters::standardClicked()
{
    const bool free = m_ctx.view.value(Control::ChStand) != 1;
    for (Control c : {Control::HScroll1, Control::HScroll2, Control::HScroll3})
        m_ctx.view.setEnabled(c, free);
}
