#pragma once

#include "character/acs/acs_file.h"
#include "character/core/animation_player.h"
#include "character/core/engine_clock.h"
#include "character/core/idle_scheduler.h"
#include "character/core/move_tween.h"
#include "character/core/request_queue.h"
#include "character/core/speaking_turn.h"

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <optional>

class CharacterStage;
class CharacterVoice;
class RandomSource;

// Carries out one character's requests in order: showing and hiding with the state
// animations, playing, moving (a MoveTween), speaking (a SpeakingTurn: lip sync and the
// word balloon), and idling when there is nothing to do. Pure logic: it draws through a
// CharacterStage, speaks through a CharacterVoice and keeps time through an EngineClock.
// Owned by the character object of the engine.
class CharacterActor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMoveDurationMs = MoveTween::kDurationMs;
    static constexpr int kBalloonLingerMs = SpeakingTurn::kBalloonLingerMs;
    static constexpr int kVoiceSilenceLimitMs = SpeakingTurn::kVoiceSilenceLimitMs;

    CharacterActor(const acs::Character& character, CharacterVoice& voice, CharacterStage& stage,
                   EngineClock& clock, RandomSource& random, QObject* parent = nullptr);
    ~CharacterActor() override;

    // Returns at once; the request runs after the ones before it.
    void enqueue(CharacterRequest request);
    // Ends the current request and drops the waiting ones.
    void stop();
    // Holds the speech being heard where it is: sound, mouth and balloon. False, and nothing
    // changes, when nothing is being said. The waiting requests wait on.
    bool pause();
    void resume();
    bool isPaused() const { return m_speech.isPaused(); }
    // The text of the speech request being said, and the start of the last word heard in its
    // text as shown (0 before the first); nothing when no speech is under way.
    std::optional<std::pair<QString, int>> speechPosition() const;

    int left() const { return m_position.x(); }
    int top() const { return m_position.y(); }
    // Places the character at once (not queued).
    void setPosition(int x, int y);
    // The user dragged the window there.
    void draggedTo(int x, int y) { m_position = {x, y}; }

    bool isVisible() const { return m_visible; }
    bool isBusy() const { return m_current.has_value(); }
    int waitingRequests() const { return m_queue.size(); }

    void setLanguageId(std::uint32_t id) { m_languageId = id; }
    std::uint32_t languageId() const { return m_languageId; }
    void setSoundEffectsOn(bool on) { m_soundEffectsOn = on; }
    // The engine-wide sound-effects setting of the user.
    void setSoundEffectsAllowed(bool allowed) { m_soundEffectsAllowed = allowed; }
    std::uint32_t balloonStyle() const { return m_balloonStyle; }
    void setBalloonStyle(std::uint32_t style) { m_balloonStyle = style; }

signals:
    // A request ended (done, dropped or stopped); for tools and tests.
    void requestFinished(CharacterRequest::Kind kind);
    // A word of a spoken text is being heard: position and length in the text as requested,
    // tags inside the word included; within the chosen piece of a text of "|" alternatives.
    void wordSpoken(const QString& text, int position, int length);
    // The speech of that text ended, done or stopped.
    void speechEnded(const QString& text);

private:
    // What the animation being played is for. A prelude is the way back from the pose
    // an earlier animation rests in, played before what comes next.
    enum class Purpose { None, Request, Idle, SpeakingLeadIn, Prelude };

    void kick();
    void beginRequest(const CharacterRequest& request);
    void completeRequest();
    void startIdling();
    void playFor(Purpose purpose, const acs::Animation& animation);
    // Leaves a resting pose first when there is one: true when `then` will follow.
    bool leaveRestingPose(std::function<void()> then);
    void onFrame(const acs::Animation& animation, int frame);
    void onAnimationFinished();
    void onIdlePick(const QString& name);

    void beginShow(bool fast);
    void beginHide(bool fast);
    void beginPlay(const QString& name);
    void beginMove(int x, int y);
    void moveEnded();
    void beginSpeak(const QString& text, const QString& url);
    void endSpeech(bool stopped);

    void showRestFrame();
    void setVisible(bool visible);
    const acs::Animation* stateAnimation(const char* state);

    const acs::Character& m_character;
    CharacterStage& m_stage;
    RandomSource& m_random;
    AnimationPlayer m_player;
    IdleScheduler m_idle;
    MoveTween m_move;
    SpeakingTurn m_speech;

    RequestQueue m_queue;
    std::optional<CharacterRequest> m_current;
    bool m_starting = false;
    Purpose m_purpose = Purpose::None;
    std::function<void()> m_afterPrelude;

    bool m_visible = false;
    QPoint m_position;
    std::uint32_t m_languageId = 0x0409;
    bool m_soundEffectsOn = true;
    bool m_soundEffectsAllowed = true;
    std::uint32_t m_balloonStyle = 1;

    const acs::Animation* m_shownAnimation = nullptr;
    int m_shownFrame = -1;
};
