/*
 * Carries out the command buttons and reading controls on the character in ProgramState, and
 * follows the reading of the text box. read() keeps the box text, the tagged text handed to the
 * character and the tag length. wordSpoken maps heard positions back into the box text to mark the
 * word. stepSentence restarts speech from another sentence through speakOn, which keeps these
 * fields in step. A stop, an edit or a cut clears the tagged text, after which events from any
 * other speech no longer match and are ignored.
 */
#include "reading/reading_commands.h"

#include "language/caption_table.h"
#include "language/language_codes.h"
#include "platform/agent.h"
#include "platform/timer.h"
#include "reading/balloon_style.h"
#include "reading/sentence_steps.h"
#include "reading/speech_text.h"
#include "view/main_view.h"
#include "view/program_state.h"

#include <cstdint>

// Every command first cuts the text box to the length the character accepts.
void ReadingCommands::cutText()
{
    MainView& view = m_view;
    const QString text = view.text();
    if (text.size() > kMaxTextLength) {
        view.setText(text.left(kMaxTextLength));
        // A cut counts as an edit: it drops the tracked reading and updates whether Read is
        // available.
        speakTextChanged();
    }
}

void ReadingCommands::stop()
{
    cutText();
    forgetBoxSpeech();
    if (m_state.character)
        m_state.character->stop();
}

void ReadingCommands::animate()
{
    cutText();
    const QStringList names = m_view.animationNames();
    // The index is an 8-bit number: a longer list still draws from all of it.
    const int i = int(names.size() * m_random());
    // With random in [0, 1), i stays below the list size. The check still matters for an empty
    // list, where i is 0.
    if (m_state.character && i < names.size())
        m_state.character->play(names[i]);
    // Animate stays disabled until animatePauseEnded runs.
    m_view.setEnabled(Control::Animate, false);
    m_animatePauseTimer.start();
}

void ReadingCommands::read()
{
    cutText();
    MainView& view = m_view;
    // The volume is the slider value times 1000; slider 50 gives 50000 in the vol tag.
    m_state.speechVolume = 1000 * std::int64_t(view.value(Control::VolumeSlider));
    if (AgentCharacter* c = m_state.character) {
        // The balloon and language are applied again on each reading, so box changes since loading
        // take effect.
        reading::setBalloonShown(*c, view.value(Control::BalloonBox) == 1);
        c->setLanguageId(language::languageIdForCode(m_state.languageCode));
        const QString text = view.text();
        if (!text.isEmpty()) {
            m_readText = text;
            m_readFrom = 0;
            m_lastHeardAt = -1;
            m_readSpoken = buildSpeechText(text);
            // The tag length is the added prefix only; it is 0 when Standard is ticked.
            m_readTagLength = int(m_readSpoken.size() - text.size());
            // A held reading would keep the new one waiting behind it for good.
            if (c->isPaused())
                c->stop();
            c->speak(m_readSpoken);
        }
    }
    view.selectText(0, int(view.text().size()));
}

void ReadingCommands::move()
{
    cutText();
    // Each coordinate is 0..599, cut toward zero.
    const int x = int(m_random() * 600);
    const int y = int(m_random() * 600);
    if (m_state.character)
        m_state.character->moveTo(x, y);
}

void ReadingCommands::pauseOrResume()
{
    AgentCharacter* c = m_state.character;
    if (!c)
        return;
    if (c->isPaused())
        c->resume();
    else
        c->pause();
}

void ReadingCommands::stepSentence(int step)
{
    AgentCharacter* c = m_state.character;
    if (!c)
        return;
    const std::optional<SpeechPosition> at = c->speechPosition();
    // Acts only while the character is saying exactly the tagged text of the last reading or step.
    if (!at || m_readSpoken.isEmpty() || at->text != m_readSpoken)
        return;
    // Of a text of alternatives, the one being said is known by the words heard from it.
    if (reading::hasAlternatives(m_readText)) {
        // Until a word is heard, the alternative being said is unknown.
        if (m_lastHeardAt < 0)
            return;
        if (const auto next = reading::sentenceStepInAlternative(m_readText, m_lastHeardAt, step))
            speakOn(next->said, next->offset);
        return;
    }
    // The offset is in m_readText, so it becomes the new start of the speech.
    if (const std::optional<int> from = reading::sentenceStep(m_readText, m_readFrom, at->shownPosition, step))
        speakOn(m_readText.mid(*from), *from);
}

void ReadingCommands::speakOn(const QString& rest, int offset)
{
    m_readFrom = offset;
    m_lastHeardAt = -1;
    // The tags come from the current slider values, not from those of the first reading.
    m_readSpoken = buildSpeechText(rest);
    m_readTagLength = int(m_readSpoken.size() - rest.size());
    // Callers have already checked that a character is loaded.
    m_state.character->stop();
    m_state.character->speak(m_readSpoken);
}

void ReadingCommands::showMenuCaptions(std::uint8_t languageIndex)
{
    // An index with no language leaves every caption as it was.
    if (const language::Language* l = language::findLanguageByIndex(languageIndex)) {
        for (const language::CaptionRow& row : language::readingMenuRows())
            m_view.setCaption(row.control, language::text(row, l->column));
    }
}

void ReadingCommands::enableControls()
{
    MainView& view = m_view;
    view.setEnabled(Control::AnimationList, true);
    view.setEnabled(Control::Stop, true);
    view.setEnabled(Control::Move, true);
    // The sound effects box is enabled only when the component has both audio output and sound
    // effects on; it is never disabled here.
    if (m_agent.audioOutputEnabled() && m_agent.soundEffectsEnabled())
        view.setEnabled(Control::SoundEffectsBox, true);
    view.setEnabled(Control::StopBeforeNextBox, true);
    view.setEnabled(Control::SpeakText, true);
    view.setTextBackgroundEnabledLook(true);
}

void ReadingCommands::speakTextChanged()
{
    MainView& view = m_view;
    // Positions heard from now on no longer fit the text.
    forgetBoxSpeech();
    // Read is available whenever there is text. Without text it is disabled, and the window takes
    // over as default button if Read held that role.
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
    MainView& view = m_view;
    // Only when Read is usable does the box make it default and select all its text.
    if (!view.isEnabled(Control::Read))
        return;
    view.setDefaultButton(Control::Read);
    view.selectText(0, int(view.text().size()));
}

void ReadingCommands::animatePauseEnded()
{
    m_view.setEnabled(Control::Animate, true);
    m_animatePauseTimer.stop();
}

QString ReadingCommands::buildSpeechText(const QString& text) const
{
    // Standard counts as ticked only at value 1.
    return reading::buildSpeechText(text, m_view.value(Control::StandardBox) == 1, m_state.speechVolume,
                                    m_state.speechPitch, m_state.speechSpeed);
}

void ReadingCommands::wordSpoken(const QString& spokenText, int position, int length)
{
    if (m_readSpoken.isEmpty() || spokenText != m_readSpoken)
        return;
    // Heard positions count in the tagged text. With 30 tag characters, position 35 and length 4
    // become start 5, length 4 in the spoken rest; m_readFrom then shifts this into the box text.
    const int textLength = int(m_readSpoken.size()) - m_readTagLength;
    // After a sentence step the speech begins further into the box's text.
    if (const auto word = reading::wordInText(position, length, m_readTagLength, textLength)) {
        m_lastHeardAt = m_readFrom + word->start;
        m_view.highlightSpokenWord(m_lastHeardAt, word->length);
    }
}

void ReadingCommands::speechEnded(const QString& spokenText)
{
    // Only the end of the box's own reading clears the mark.
    if (!m_readSpoken.isEmpty() && spokenText == m_readSpoken)
        m_view.clearSpokenWord();
}

void ReadingCommands::forgetBoxSpeech()
{
    // With nothing tracked, the view's mark is left alone.
    if (m_readSpoken.isEmpty())
        return;
    m_readSpoken.clear();
    m_view.clearSpokenWord();
}
