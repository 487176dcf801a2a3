/*
 * Runs one speech turn by tying the voice's signals to the mouth, the word balloon and a silence
 * watchdog. begin() resets the turn and lays out the balloon text, then speak() or playWave()
 * starts the voice. Its word, phoneme and level reports reveal balloon text, report words placed
 * in the request, change the mouth on the held frame, and restart the silence watch. When speech
 * is stopped, a count of finishes still owed by the stopped speech mutes all voice events until
 * those finishes arrive. The actor calls end() and then closeFace() to report the turn and clear
 * the mouth and balloon.
 */
#include "character/core/speaking_turn.h"

#include "character/core/alternatives.h"
#include "character/core/character_log.h"
#include "character/core/character_stage.h"
#include "speech/character_voice.h"
#include "speech/speech_tags.h"

#include <utility>

namespace {

// Used when the character's balloon info gives 0 lines or 0 characters per line, or has no balloon
// info at all.
constexpr int kDefaultBalloonLines = 2;
constexpr int kDefaultBalloonCharsPerLine = 32;

}  // namespace

SpeakingTurn::SpeakingTurn(const acs::Character& character, CharacterVoice& voice, CharacterStage& stage,
                           EngineClock& clock)
    : m_character(character), m_voice(voice), m_stage(stage), m_clock(clock), m_balloonTimer(clock), m_voiceWatch(clock)
{
    // Connected once for the object's life: each slot itself checks m_speaking and the
    // stale-finish count.
    connect(&m_voice, &CharacterVoice::wordReached, this, &SpeakingTurn::onWordReached);
    connect(&m_voice, &CharacterVoice::phonemeReached, this, &SpeakingTurn::onPhonemeReached);
    connect(&m_voice, &CharacterVoice::levelChanged, this, &SpeakingTurn::onLevelChanged);
    connect(&m_voice, &CharacterVoice::finished, this, &SpeakingTurn::onVoiceFinished);
}

bool SpeakingTurn::hasMouths(const acs::Animation* animation, int frame)
{
    return animation && frame >= 0 && frame < int(animation->frames.size())
        && !animation->frames[std::size_t(frame)].overlays.empty();
}

void SpeakingTurn::begin(const QString& request, const SpeechRequestText& chosen, const SpeechScript& script,
                         bool wave, bool balloonWanted)
{
    closeBalloon();
    // Text that is empty or only whitespace shows no balloon at all.
    m_balloonActive = balloonWanted && !script.shown.trimmed().isEmpty();
    // -1 never matches a real page or character count, so the first reveal of the turn is always
    // drawn.
    m_balloonPage = -1;
    m_balloonShownChars = -1;
    if (m_balloonActive) {
        const acs::BalloonInfo balloon = m_character.info.balloon.value_or(acs::BalloonInfo{});
        m_balloonText = BalloonText(script.shown, balloon.charsPerLine ? balloon.charsPerLine : kDefaultBalloonCharsPerLine,
                                    balloon.lines ? balloon.lines : kDefaultBalloonLines);
    }

    m_speaking = true;
    m_paused = false;
    m_wordHeard = 0;
    m_speakText = request;
    // A wave file gives no words to place, so the script is kept only for synthesized speech.
    m_wordsMap = !wave;
    if (m_wordsMap) {
        m_spoken = chosen;
        m_spokenScript = script;
    }
    // Starts the silence watch from the moment the turn begins, before the voice has reported
    // anything.
    voiceAlive();
    m_mouth.reset();
    m_speakAnimation = nullptr;
    m_speakFrame = -1;
}

void SpeakingTurn::speak(const QString& text, std::uint32_t languageId)
{
    m_voice.speak(text, languageId);
}

bool SpeakingTurn::playWave(const QString& url, int shownLength)
{
    if (!m_voice.playWave(url))
        return false;
    // One made-up word from 0 spanning the whole shown length reveals all of the balloon text at
    // once; with no pages the span is 0.
    if (m_balloonActive)
        onWordReached(0, m_balloonText.pageCount() > 0 ? shownLength : 0);
    return true;
}

void SpeakingTurn::speakOn(const acs::Animation& animation, int frame)
{
    m_speakAnimation = &animation;
    m_speakFrame = frame;
    m_stage.showFrame(animation, frame, m_mouth);
}

void SpeakingTurn::holdFrame(const acs::Animation* animation, int frame)
{
    // A frame without overlays cannot show a mouth, so the frame held before it stays in use.
    if (!hasMouths(animation, frame))
        return;
    m_speakAnimation = animation;
    m_speakFrame = frame;
    // Until a mouth is set, the frame is already shown as it is and is not drawn again.
    if (m_mouth)
        m_stage.showFrame(*m_speakAnimation, m_speakFrame, m_mouth);
}

void SpeakingTurn::setMouth(Mouth mouth)
{
    // Phonemes and levels often repeat the same mouth; skipping them spares a redraw.
    if (m_mouth == mouth)
        return;
    m_mouth = mouth;
    if (m_speakAnimation)
        m_stage.showFrame(*m_speakAnimation, m_speakFrame, m_mouth);
}

void SpeakingTurn::end()
{
    m_speaking = false;
    m_paused = false;
    m_wordsMap = false;
    m_spoken = {};
    m_spokenScript = {};
    // The text is taken and cleared before the handler runs, so the handler gets the request as
    // given.
    const QString text = std::exchange(m_speakText, QString());
    if (m_endedHandler)
        m_endedHandler(text);
    m_voiceWatch.cancel();
}

void SpeakingTurn::closeFace(bool stopped)
{
    // Redrawn without a mouth only when a mouth was drawn on it.
    if (m_speakAnimation && m_mouth)
        m_stage.showFrame(*m_speakAnimation, m_speakFrame, std::nullopt);
    m_mouth.reset();
    m_speakAnimation = nullptr;
    m_speakFrame = -1;
    if (m_balloonActive) {
        m_balloonActive = false;
        // A stopped turn drops the balloon at once; a finished one shows all its text for
        // kBalloonLingerMs.
        if (stopped) {
            m_stage.hideBalloon();
        } else {
            m_stage.showBalloon(m_balloonText.revealAll());
            m_balloonTimer.start(kBalloonLingerMs, [this] { m_stage.hideBalloon(); });
        }
    }
    m_balloonText = BalloonText();
}

void SpeakingTurn::closeBalloon()
{
    m_balloonTimer.cancel();
    m_stage.hideBalloon();
}

void SpeakingTurn::stopVoice()
{
    // A finish emitted from inside stop() sets m_finishedDuringStop and is dropped. If none came,
    // one stale finish is counted; voice events stay muted until that finish arrives and uses up
    // the count.
    m_voiceStopping = true;
    m_finishedDuringStop = false;
    m_voice.stop();
    m_voiceStopping = false;
    if (!m_finishedDuringStop)
        ++m_staleVoiceFinishes;  // the voice reports the end of the stopped speech later
}

void SpeakingTurn::voiceAlive()
{
    m_lastVoiceEvent = m_clock.nowMs();
    // One timer serves many events: it is armed only when idle, and checkVoiceAlive rearms it for
    // the time that remains.
    if (!m_voiceWatch.isActive())
        m_voiceWatch.start(kVoiceSilenceLimitMs, [this] { checkVoiceAlive(); });
}

bool SpeakingTurn::pause()
{
    if (!m_speaking || m_paused)
        return false;
    m_paused = true;
    // A held voice reports nothing: its silence is no sign of its end.
    m_voiceWatch.cancel();
    m_voice.setPaused(true);
    return true;
}

void SpeakingTurn::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_voice.setPaused(false);
    voiceAlive();
}

void SpeakingTurn::checkVoiceAlive()
{
    if (!m_speaking || m_paused)
        return;
    // Example: armed at 0 with an event at 3200; it fires at 5000, silent is 1800, so it is
    // rearmed for 3200 and fires again at 8200.
    const qint64 silent = m_clock.nowMs() - m_lastVoiceEvent;
    if (silent < kVoiceSilenceLimitMs) {
        m_voiceWatch.start(int(kVoiceSilenceLimitMs - silent), [this] { checkVoiceAlive(); });
        return;
    }
    qCDebug(lcCharacter) << "the voice reported nothing for" << silent << "ms - speech taken as ended";
    // Stopping first counts the voice's own later finish as stale, so the done handler runs once
    // here and not again.
    stopVoice();
    if (m_voiceDoneHandler)
        m_voiceDoneHandler();
}

void SpeakingTurn::onWordReached(int position, int length)
{
    if (!m_speaking || voiceEventsAreStale())
        return;
    voiceAlive();
    m_wordHeard = position;
    // When placeInRequest finds no place for the word, no word is reported.
    if (m_wordsMap && m_wordHandler) {
        if (const std::optional<TextSpan> word = placeInRequest(m_spoken, m_spokenScript, position, length))
            m_wordHandler(m_speakText, word->start, word->length);
    }
    if (!m_balloonActive)
        return;
    // The shown characters are counted to see whether the reveal changed; the same page with the
    // same count is not drawn again.
    const BalloonText::View view = m_balloonText.reveal(position, length);
    int shownChars = 0;
    for (const QString& line : view.shownLines)
        shownChars += int(line.size());
    if (view.page == m_balloonPage && shownChars == m_balloonShownChars)
        return;
    m_balloonPage = view.page;
    m_balloonShownChars = shownChars;
    m_stage.showBalloon(view);
}

void SpeakingTurn::onPhonemeReached(const QString& phoneme)
{
    if (m_speaking && !voiceEventsAreStale()) {
        voiceAlive();
        setMouth(mouthForPhoneme(phoneme));
    }
}

void SpeakingTurn::onLevelChanged(float level)
{
    if (m_speaking && !voiceEventsAreStale()) {
        voiceAlive();
        setMouth(mouthForLevel(level));
    }
}

void SpeakingTurn::onVoiceFinished()
{
    if (m_voiceStopping) {
        m_finishedDuringStop = true;
        return;
    }
    // A finish of speech that was stopped uses up one count and is ignored.
    if (m_staleVoiceFinishes > 0) {
        --m_staleVoiceFinishes;
        return;
    }
    // Only a turn still speaking is reported; the handler is where the actor ends it.
    if (m_speaking && m_voiceDoneHandler)
        m_voiceDoneHandler();
}
