#pragma once

#include "character/acs/acs_file.h"
#include "character/core/alternatives.h"
#include "character/core/balloon_text.h"
#include "character/core/engine_clock.h"
#include "character/core/lip_sync.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class CharacterStage;
class CharacterVoice;

// One speech request being said: the voice, the moving mouth on the held frame and the
// word balloon, with a watchdog for a voice that never reports its end. Owned by the
// character's actor, which decides when a turn begins and ends and what plays meanwhile.
class SpeakingTurn : public QObject
{
public:
    // The balloon stays this long after the last word.
    static constexpr int kBalloonLingerMs = 1500;
    // A voice silent this long while speaking is taken to have ended: a voice that never
    // reports its end must not hold up the requests behind it for ever.
    static constexpr int kVoiceSilenceLimitMs = 5000;

    SpeakingTurn(const acs::Character& character, CharacterVoice& voice, CharacterStage& stage, EngineClock& clock);

    // A word is being heard: position and length in the text as requested, tags inside the
    // word included; within the chosen piece of a text of "|" alternatives.
    void setWordHandler(std::function<void(const QString& text, int position, int length)> handler)
    {
        m_wordHandler = std::move(handler);
    }
    // The turn has ended (end()), with the text as requested.
    void setEndedHandler(std::function<void(const QString& text)> handler) { m_endedHandler = std::move(handler); }
    // The voice finished, or fell silent and was stopped: the actor ends the turn.
    void setVoiceDoneHandler(std::function<void()> handler) { m_voiceDoneHandler = std::move(handler); }

    // Starts a turn for `request`, said as `chosen` (its alternative picked) and parsed
    // into `script`; `wave` when a sound file is played instead. The balloon shows when
    // `balloonWanted` and there is text to show.
    void begin(const QString& request, const SpeechRequestText& chosen, const SpeechScript& script, bool wave,
               bool balloonWanted);
    void speak(const QString& text, std::uint32_t languageId);
    // False when the file cannot be played. A wave file reports no words: the balloon
    // shows its `shownLength` characters whole.
    bool playWave(const QString& url, int shownLength);
    // Ends the turn: reports it and stops watching the voice.
    void end();
    // After end(): the held frame without a mouth, and the balloon closed (stopped) or
    // shown whole for a while.
    void closeFace(bool stopped);
    // Stops the voice; the end it reports for that speech, now or later, is ignored.
    void stopVoice();
    void closeBalloon();

    bool isSpeaking() const { return m_speaking; }
    bool isPaused() const { return m_paused; }
    bool pause();
    void resume();
    // The start of the last word heard in the text as shown (0 before the first).
    int wordHeard() const { return m_wordHeard; }

    // The mouth moves on this frame from now on, shown at once.
    void speakOn(const acs::Animation& animation, int frame);
    // The same for a frame already shown, when it has mouths; shown again once a mouth is set.
    void holdFrame(const acs::Animation* animation, int frame);
    static bool hasMouths(const acs::Animation* animation, int frame);

private:
    void setMouth(Mouth mouth);
    void onWordReached(int position, int length);
    void onPhonemeReached(const QString& phoneme);
    void onLevelChanged(float level);
    void onVoiceFinished();
    void voiceAlive();
    void checkVoiceAlive();
    bool voiceEventsAreStale() const { return m_staleVoiceFinishes > 0; }

    const acs::Character& m_character;
    CharacterVoice& m_voice;
    CharacterStage& m_stage;
    EngineClock& m_clock;
    OneShot m_balloonTimer;
    OneShot m_voiceWatch;
    qint64 m_lastVoiceEvent = 0;
    std::function<void(const QString&, int, int)> m_wordHandler;
    std::function<void(const QString&)> m_endedHandler;
    std::function<void()> m_voiceDoneHandler;

    bool m_speaking = false;
    bool m_paused = false;
    int m_wordHeard = 0;
    QString m_speakText;    // the request being spoken
    // What was said of it and the script the voice reports words in, to place them in it;
    // no words are placed while m_wordsMap is false (a wave file).
    SpeechRequestText m_spoken;
    SpeechScript m_spokenScript;
    bool m_wordsMap = false;
    const acs::Animation* m_speakAnimation = nullptr;  // the held frame with mouths
    int m_speakFrame = -1;
    std::optional<Mouth> m_mouth;
    BalloonText m_balloonText;
    bool m_balloonActive = false;
    int m_balloonPage = -1;
    int m_balloonShownChars = -1;
    bool m_voiceStopping = false;
    bool m_finishedDuringStop = false;
    int m_staleVoiceFinishes = 0;
};
