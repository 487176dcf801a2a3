/*
 * The speech engine window's logic, working only through EngineView and two speech controls. The
 * view's rows count from 0 and the engines from 1, so selectedEngine adds one. Picking an engine
 * resets the own control, and any slider move disables Test. OK applies the engine, speed and
 * pitch to both controls and enables Test again.
 */
#include "engine_window/engine_window.h"

#include "view/program_state.h"
#include "engine_window/engine_view.h"
#include "language/languages.h"
#include "platform/speech_control.h"

#include <cstdint>

EngineWindow::EngineWindow(EngineView& view, SpeechControl& own, SpeechControl& main, ProgramState& state)
    : m_view(view)
    , m_own(own)
    , m_main(main)
    , m_state(state)
{
}

void EngineWindow::load()
{
    // The count is a 16-bit number to the speech control's clients.
    const int count = std::int16_t(m_own.engineCount());
    // Example: a count of 40000 wraps to -25536 through the 16-bit cast, so no engine is listed.
    for (int i = 1; i <= count; ++i)
        m_view.addEngine(m_own.engineName(i));
    if (count >= 1) {
        m_view.setSelectedIndex(0);
        // Called directly because setSelectedIndex runs no handler.
        engineClicked();
    }

    const language::Language& l = language::settleLanguage(m_state.languageCode);
    m_view.setSpeedCaption(QString::fromUtf8(l.engineSpeedCaption));
    m_view.setPitchCaption(QString::fromUtf8(l.enginePitchCaption));
}

void EngineWindow::engineClicked()
{
    m_own.reset();
    m_view.setTestEnabled(false);
}

void EngineWindow::speedChanged()
{
    m_view.setSpeedValueText(QString::number(m_view.speed()));
    m_view.setTestEnabled(false);
}

void EngineWindow::pitchChanged()
{
    m_view.setPitchValueText(QString::number(m_view.pitch()));
    m_view.setTestEnabled(false);
}

void EngineWindow::okClicked()
{
    // Engine 0 when nothing is selected: the controls ignore it and keep their engine.
    const int engine = selectedEngine();
    const int speed = m_view.speed();
    const int pitch = m_view.pitch();
    m_own.selectEngine(engine);
    // Only the own control also gets setCurrentEngine.
    m_own.setCurrentEngine(engine);
    m_own.setSpeed(speed);
    m_own.setPitch(pitch);
    m_main.selectEngine(engine);
    m_main.setSpeed(speed);
    m_main.setPitch(pitch);
    m_view.setTestEnabled(true);
    m_state.engineChosen = true;
}

void EngineWindow::testClicked()
{
    // Reset first, so a sentence still being spoken is cut off.
    m_own.reset();
    m_own.speak(m_view.testText());
}

void EngineWindow::showLanguageId()
{
    // With nothing selected, this asks for engine 0.
    m_view.setTestText(QString::number(m_own.engineLanguageId(selectedEngine())));
}

void EngineWindow::unloaded()
{
    m_own.reset();
}

int EngineWindow::selectedEngine() const
{
    // No selection (-1) gives engine 0, and row 0 gives engine 1.
    return m_view.selectedIndex() + 1;
}
