#include "reading/reading_commands.h"

#include "app/form_context.h"
#include "language/language_codes.h"
#include "platform/timer.h"
#include "reading/balloon_style.h"
#include "reading/speech_text.h"

#include <cstdint>

void ReadingCommands::command1Click(int index)
{
    MainView& view = m_ctx.view;
    const QString text = view.text();
    if (text.size() > kMaxTextLength) {
        view.setText(text.left(kMaxTextLength));
        speakTextChanged();
    }
    switch (index) {
    case 0:
        animate();
        break;
    case 1:
        forgetBoxSpeech();
        if (m_ctx.current)
            m_ctx.current->stop();
        break;
    case 2:
        read();
        break;
    case 3:
        move();
        break;
    default:
        break;
    }
}

void ReadingCommands::animate()
{
    const QStringList names = m_ctx.view.animationNames();
    // The index is an 8-bit number: a longer list still draws from all of it.
    const int i = int(names.size() * m_ctx.random());
    if (m_ctx.current && i < names.size())
        m_ctx.current->play(names[i]);
    m_ctx.view.setEnabled(Control::Animate, false);
    m_ctx.timer1.start();
}

void ReadingCommands::read()
{
    MainView& view = m_ctx.view;
    m_ctx.state.speechVolume = 1000 * std::int64_t(view.value(Control::HScroll3));
    if (AgentCharacter* c = m_ctx.current) {
        reading::setBalloonShown(*c, view.value(Control::ChcBlase) == 1);
        c->setLanguageId(language::languageIdForCode(m_ctx.state.languageCode));
        const QString text = view.text();
        if (!text.isEmpty()) {
            m_boxSpeech = buildSpeechText(text);
            m_boxTagLength = int(m_boxSpeech.size() - text.size());
            c->speak(m_boxSpeech);
        }
    }
    view.selectText(0, int(view.text().size()));
}

void ReadingCommands::move()
{
    const int x = int(m_ctx.random() * 600);
    const int y = int(m_ctx.random() * 600);
    if (m_ctx.current)
        m_ctx.current->moveTo(x, y);
}

void ReadingCommands::enableControls()
{
    MainView& view = m_ctx.view;
    view.setEnabled(Control::AnimationListBox, true);
    view.setEnabled(Control::Stop, true);
    view.setEnabled(Control::Move, true);
    if (m_ctx.agent.audioOutputEnabled() && m_ctx.agent.soundEffectsEnabled())
        view.setEnabled(Control::OutputStyleOption0, true);
    view.setEnabled(Control::OutputStyleOption1, true);
    view.setEnabled(Control::SpeakText, true);
    view.setTextBackgroundEnabledLook(true);
}

void ReadingCommands::speakTextChanged()
{
    MainView& view = m_ctx.view;
    // Positions heard from now on no longer fit the text.
    forgetBoxSpeech();
    if (view.hasText()) {
        view.setEnabled(Control::Read, true);
        return;
    }
    view.setEnabled(Control::Read, false);
    if (view.defaultButton() == Control::Read)
        view.setDefaultButton(Control::Window);
}

void ReadingCommands::speakTextGotFocus()
{
    MainView& view = m_ctx.view;
    if (!view.isEnabled(Control::Read))
        return;
    view.setDefaultButton(Control::Read);
    view.selectText(0, int(view.text().size()));
}

void ReadingCommands::timer1Tick()
{
    m_ctx.view.setEnabled(Control::Animate, true);
    m_ctx.timer1.stop();
}

QString ReadingCommands::buildSpeechText(const QString& text) const
{
    return reading::buildSpeechText(text, m_ctx.view.value(Control::ChStand) == 1, m_ctx.state.speechVolume,
                                    m_ctx.state.speechPitch, m_ctx.state.speechSpeed);
}

void ReadingCommands::wordSpoken(const QString& spokenText, int position, int length)
{
    if (m_boxSpeech.isEmpty() || spokenText != m_boxSpeech)
        return;
    const int textLength = int(m_boxSpeech.size()) - m_boxTagLength;
    if (const auto word = reading::wordInText(position, length, m_boxTagLength, textLength))
        m_ctx.view.highlightSpokenWord(word->start, word->length);
}

void ReadingCommands::speechEnded(const QString& spokenText)
{
    if (!m_boxSpeech.isEmpty() && spokenText == m_boxSpeech)
        m_ctx.view.clearSpokenWord();
}

void ReadingCommands::forgetBoxSpeech()
{
    if (m_boxSpeech.isEmpty())
        return;
    m_boxSpeech.clear();
    m_ctx.view.clearSpokenWord();
}
