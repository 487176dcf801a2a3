/*
 * Drives one character through a queue of Show, Hide, Play, Move and Speak requests and fills the
 * gaps with idle animations. kick takes the next request and beginRequest hands it to a begin
 * method, which either completes at once or starts the animation player, the move and the speaking
 * turn; their end handlers lead through onAnimationFinished, moveEnded or endSpeech to
 * completeRequest, which emits requestFinished and calls kick again. m_purpose records why the
 * player is running (request, idle, a prelude leaving a resting pose, or speaking lead-in) and
 * decides what its finish means.
 */
#include "character/core/character_actor.h"

#include "character/core/alternatives.h"
#include "character/core/character_log.h"
#include "character/core/character_stage.h"
#include "character/core/random_source.h"
#include "speech/speech_tags.h"

#include <utility>

CharacterActor::CharacterActor(const acs::Character& character, CharacterVoice& voice, CharacterStage& stage,
                               EngineClock& clock, RandomSource& random, QObject* parent)
    : QObject(parent),
      m_character(character),
      m_stage(stage),
      m_random(random),
      m_player(character, clock, random),
      m_idle(clock, random),
      m_move(clock),
      m_speech(character, voice, stage, clock)
{
    m_player.setFrameHandler([this](const acs::Animation& a, int f) { onFrame(a, f); });
    m_player.setFinishedHandler([this] { onAnimationFinished(); });

    // Collects the animation names listed under a state; a missing state gives an empty list.
    auto levelNames = [this](const char* state) {
        QStringList names;
        if (const acs::State* s = m_character.findState(state)) {
            for (const std::string& name : s->animations)
                names.append(QString::fromStdString(name));
        }
        return names;
    };
    m_idle.setLevels(levelNames("IDLINGLEVEL1"), levelNames("IDLINGLEVEL2"), levelNames("IDLINGLEVEL3"));
    m_idle.setPickHandler([this](const QString& name) { onIdlePick(name); });

    // The voice's language is used only when the file gives extra voice data; otherwise
    // m_languageId keeps its initial value.
    if (m_character.info.voice && m_character.info.voice->hasExtraData)
        m_languageId = m_character.info.voice->langId;

    m_move.setStepHandler([this](QPoint at) { setPosition(at.x(), at.y()); });
    m_move.setEndHandler([this] { moveEnded(); });
    m_speech.setWordHandler(
        [this](const QString& text, int position, int length) { emit wordSpoken(text, position, length); });
    m_speech.setEndedHandler([this](const QString& text) { emit speechEnded(text); });
    // The voice running out ends the turn as finished, not as stopped.
    m_speech.setVoiceDoneHandler([this] { endSpeech(false); });
}

CharacterActor::~CharacterActor()
{
    // A voice still speaking is stopped so it does not outlive the actor.
    if (m_speech.isSpeaking())
        m_speech.stopVoice();
}

void CharacterActor::enqueue(CharacterRequest request)
{
    m_queue.push(std::move(request));
    // While a request runs, a new one only waits; kick picks it up once the current one completes.
    if (m_current) {
        // A looping animation gives way to the waiting request at its end.
        if (m_purpose == Purpose::Request)
            m_player.setStraight(true);
        return;
    }
    kick();
}

void CharacterActor::kick()
{
    // m_starting makes the kick inside completeRequest return when a begin method completes at
    // once; the loop below then takes the next request instead of recursing.
    if (m_current || m_starting)
        return;
    if (m_queue.isEmpty()) {
        startIdling();
        return;
    }
    m_idle.stop();
    // The idle animation's finish comes back through onAnimationFinished, which calls kick again
    // with the queue still non-empty.
    if (m_purpose == Purpose::Idle && m_player.isPlaying()) {
        // Leave the idle animation the way it asks for; the request follows.
        m_player.finish();
        return;
    }
    // Replacing m_afterPrelude drops the idle animation that was to follow the prelude.
    if (m_purpose == Purpose::Prelude && m_player.isPlaying()) {
        // On the way back to rest before an idle animation: the request goes instead.
        m_afterPrelude = [this] { kick(); };
        return;
    }
    m_starting = true;
    // Several requests that complete inside beginRequest, such as a Show while already visible,
    // are all handled in this one loop.
    while (!m_current && !m_queue.isEmpty()) {
        m_current = m_queue.takeNext();
        beginRequest(*m_current);
    }
    m_starting = false;
    if (!m_current)
        startIdling();
}

void CharacterActor::beginRequest(const CharacterRequest& request)
{
    switch (request.kind) {
    case CharacterRequest::Kind::Show: beginShow(request.fast); break;
    case CharacterRequest::Kind::Hide: beginHide(request.fast); break;
    case CharacterRequest::Kind::Play: beginPlay(request.text); break;
    case CharacterRequest::Kind::Move: beginMove(request.x, request.y); break;
    case CharacterRequest::Kind::Speak: beginSpeak(request.text, request.url); break;
    }
}

void CharacterActor::completeRequest()
{
    if (!m_current)
        return;
    const CharacterRequest::Kind kind = m_current->kind;
    m_current.reset();
    // A prelude or lead-in still running keeps its purpose, so its finish is handled as that and
    // not as a request.
    if (m_purpose == Purpose::Request)
        m_purpose = Purpose::None;
    emit requestFinished(kind);
    kick();
}

void CharacterActor::startIdling()
{
    // A hidden character never idles.
    if (!m_visible) {
        m_idle.stop();
        return;
    }
    if (!m_idle.isIdling())
        m_idle.start();
}

void CharacterActor::onIdlePick(const QString& name)
{
    const acs::Animation* animation = m_character.findAnimation(name.toStdString());
    // A pick that cannot be played is reported done at once, so the idle timing goes on.
    if (!animation || m_current || !m_visible) {
        m_idle.animationDone();
        return;
    }
    if (leaveRestingPose([this, animation] { playFor(Purpose::Idle, *animation); }))
        return;
    playFor(Purpose::Idle, *animation);
}

// Returns true when a resting pose exists; the exit from it then plays as Purpose::Prelude and
// `then` runs from onAnimationFinished once it ends.
bool CharacterActor::leaveRestingPose(std::function<void()> then)
{
    const AnimationPlayer::RestingPose pose = m_player.restingPose();
    if (!pose)
        return false;
    m_purpose = Purpose::Prelude;
    m_afterPrelude = std::move(then);
    m_player.startExit(pose);
    return true;
}

void CharacterActor::playFor(Purpose purpose, const acs::Animation& animation)
{
    m_purpose = purpose;
    m_player.play(animation);
    // With requests already waiting, looping branches are skipped so the animation reaches its
    // end.
    if (purpose == Purpose::Request && !m_queue.isEmpty())
        m_player.setStraight(true);
    // The lead-in must end so the speech can hold its last frame; random loops could keep it going
    // indefinitely.
    if (purpose == Purpose::SpeakingLeadIn)
        m_player.setStraight(true);
}

void CharacterActor::onFrame(const acs::Animation& animation, int frame)
{
    m_shownAnimation = &animation;
    m_shownFrame = frame;
    // During the lead-in, frames without mouths are shown plainly and the first frame with mouths
    // hands the face over to the speech.
    if (m_purpose == Purpose::SpeakingLeadIn && m_speech.isSpeaking() && SpeakingTurn::hasMouths(&animation, frame)) {
        // The mouth moves from the first frame that can show it.
        m_speech.speakOn(animation, frame);
    } else {
        m_stage.showFrame(animation, frame, std::nullopt);
    }
    const std::uint16_t sound = animation.frames[std::size_t(frame)].sound;
    // Frame sounds need both sound flags and a visible character.
    if (sound != acs::kNoSound && m_soundEffectsOn && m_soundEffectsAllowed && m_visible)
        m_stage.playSound(sound);
}

void CharacterActor::onAnimationFinished()
{
    // The purpose is cleared before acting, so anything started below sets its own purpose without
    // being overwritten.
    const Purpose purpose = m_purpose;
    m_purpose = Purpose::None;
    switch (purpose) {
    case Purpose::None:
        break;
    case Purpose::Idle:
        if (!m_queue.isEmpty())
            kick();
        else
            m_idle.animationDone();
        break;
    case Purpose::SpeakingLeadIn:
        if (m_speech.isSpeaking())
            m_speech.holdFrame(m_shownAnimation, m_shownFrame);
        break;
    case Purpose::Prelude: {
        // Moved out before the call, because the callback may store a new m_afterPrelude.
        const std::function<void()> next = std::move(m_afterPrelude);
        m_afterPrelude = {};
        if (next)
            next();
        break;
    }
    case Purpose::Request:
        // A request stopped meanwhile leaves nothing to complete.
        if (!m_current)
            break;
        switch (m_current->kind) {
        case CharacterRequest::Kind::Hide:
            setVisible(false);
            completeRequest();
            break;
        case CharacterRequest::Kind::Move:
            // The window may still be travelling; the move ends the request.
            if (!m_move.isMoving())
                completeRequest();
            break;
        case CharacterRequest::Kind::Speak:
            break;
        default:
            completeRequest();
            break;
        }
        break;
    }
}

void CharacterActor::beginShow(bool fast)
{
    // Already visible: the request completes without an animation.
    if (m_visible) {
        completeRequest();
        return;
    }
    // A resting pose from before the character was hidden is not played out on showing.
    m_player.forgetRestingPose();
    const acs::Animation* showing = fast ? nullptr : stateAnimation("SHOWING");
    if (showing && !showing->frames.empty()) {
        // The first frame goes into the window before it appears, so no stale or
        // unshaped window flashes up.
        m_visible = true;
        playFor(Purpose::Request, *showing);
        if (m_visible)
            m_stage.setCharacterVisible(true);
        return;
    }
    showRestFrame();
    setVisible(true);
    completeRequest();
}

void CharacterActor::beginHide(bool fast)
{
    if (!m_visible) {
        completeRequest();
        return;
    }
    const acs::Animation* hiding = fast ? nullptr : stateAnimation("HIDING");
    // The exit from a resting pose plays first; startExit clears the pose, so the repeated
    // beginHide goes on to the hiding animation.
    if (hiding && !hiding->frames.empty() && leaveRestingPose([this, fast] { beginHide(fast); }))
        return;
    if (hiding && !hiding->frames.empty()) {
        m_speech.closeBalloon();
        playFor(Purpose::Request, *hiding);
        return;
    }
    // Without a hiding animation, or when fast, the character disappears at once.
    setVisible(false);
    completeRequest();
}

void CharacterActor::beginPlay(const QString& name)
{
    const acs::Animation* animation = m_character.findAnimation(name.toStdString());
    if (!animation || animation->frames.empty()) {
        qCDebug(lcCharacter) << "no animation" << name << "- request dropped";
        completeRequest();
        return;
    }
    // The retry after the prelude finds no resting pose and plays the animation.
    if (leaveRestingPose([this, name] { beginPlay(name); }))
        return;
    playFor(Purpose::Request, *animation);
}

void CharacterActor::beginMove(int x, int y)
{
    const QPoint target(x, y);
    // A hidden character, or a move to where it already stands, jumps without animation.
    if (!m_visible || target == m_position) {
        setPosition(x, y);
        completeRequest();
        return;
    }
    if (leaveRestingPose([this, x, y] { beginMove(x, y); }))
        return;
    // The longer axis chooses the animation and a tie counts as horizontal: a delta of (-30, 30)
    // picks MOVINGRIGHT.
    const QPoint delta = target - m_position;
    // Left and right are the character's own, as it faces the user: a move towards the
    // screen's right goes to its left.
    const char* state = std::abs(delta.x()) >= std::abs(delta.y())
        ? (delta.x() > 0 ? "MOVINGLEFT" : "MOVINGRIGHT")
        : (delta.y() > 0 ? "MOVINGDOWN" : "MOVINGUP");
    const QPoint from = m_position;
    if (const acs::Animation* moving = stateAnimation(state); moving && !moving->frames.empty())
        playFor(Purpose::Request, *moving);
    // Window travel and animation run side by side; whichever ends later completes the request,
    // through moveEnded or the Move case of onAnimationFinished.
    m_move.start(from, target);
}

void CharacterActor::moveEnded()
{
    if (m_purpose == Purpose::Request && m_player.isPlaying())
        m_player.finish();  // completes the request once the moving animation has ended
    else
        completeRequest();
}

void CharacterActor::beginSpeak(const QString& text, const QString& url)
{
    const SpeechRequestText chosen = chooseAlternative(text, m_random);
    // The voice reports words in the text as shown, with the tags taken out.
    const SpeechScript script = parseSpeechScript(chosen.tags + chosen.words);
    const bool wave = !url.isEmpty();
    // Text with nothing audible and no wave file completes at once.
    if (!wave && script.isSilent()) {
        completeRequest();
        return;
    }

    // The balloon opens only when bit 0 of the balloon style is set and the character is visible.
    m_speech.begin(text, chosen, script, wave, (m_balloonStyle & 1u) && m_visible);
    // A pose with mouths speaks as it is; otherwise back to rest and the speaking animation.
    auto leadIn = [this] {
        if (!m_speech.isSpeaking())
            return;
        if (SpeakingTurn::hasMouths(m_shownAnimation, m_shownFrame))
            m_speech.holdFrame(m_shownAnimation, m_shownFrame);
        else if (const acs::Animation* speaking = stateAnimation("SPEAKING"); speaking && !speaking->frames.empty())
            playFor(Purpose::SpeakingLeadIn, *speaking);
    };
    // Mouths already on screen: speak in place. Otherwise an existing resting pose is left first
    // and leadIn runs after that prelude; without one, leadIn runs now.
    if (SpeakingTurn::hasMouths(m_shownAnimation, m_shownFrame) || !leaveRestingPose(leadIn))
        leadIn();

    if (wave) {
        // A wave file is given the length of the shown text, since no voice reports words for it.
        if (!m_speech.playWave(url, int(script.shown.size()))) {
            qCDebug(lcCharacter) << "cannot play" << url << "- request dropped";
            // A wave that cannot start ends the turn as stopped and completes the request.
            endSpeech(true);
        }
        return;
    }
    m_speech.speak(chosen.tags + chosen.words, m_languageId);
}

void CharacterActor::endSpeech(bool stopped)
{
    m_speech.end();
    // The lead-in is cut without a finished handler, so onAnimationFinished does not hold a frame
    // for a speech that has ended.
    if (m_purpose == Purpose::SpeakingLeadIn) {
        m_player.cancel();
        m_purpose = Purpose::None;
    }
    m_speech.closeFace(stopped);
    completeRequest();
}

bool CharacterActor::pause()
{
    return m_speech.pause();
}

void CharacterActor::resume()
{
    m_speech.resume();
}

std::optional<std::pair<QString, int>> CharacterActor::speechPosition() const
{
    if (!m_speech.isSpeaking() || !m_current || m_current->kind != CharacterRequest::Kind::Speak)
        return std::nullopt;
    // Gives the request's full text together with wordHeard() from the speaking turn.
    return std::pair{m_current->text, m_speech.wordHeard()};
}

void CharacterActor::stop()
{
    // The queue is emptied first, so the kick inside completeRequest finds nothing to start.
    m_queue.clear();
    if (m_purpose == Purpose::Prelude) {
        // The way back to rest plays on; what was to follow it does not.
        m_afterPrelude = {};
        if (!m_current)
            return;
        // A Speak request goes on below so its voice is stopped; others complete while the prelude
        // plays on.
        if (m_current->kind != CharacterRequest::Kind::Speak) {
            completeRequest();
            return;
        }
    }
    if (!m_current) {
        // With no request, only a running idle animation is ended, the way it asks to be left.
        if (m_purpose == Purpose::Idle && m_player.isPlaying())
            m_player.finish();
        return;
    }
    switch (m_current->kind) {
    case CharacterRequest::Kind::Speak:
        if (m_speech.isSpeaking()) {
            m_speech.stopVoice();
            endSpeech(true);
        } else {
            completeRequest();
        }
        break;
    case CharacterRequest::Kind::Play:
        // finish lets the animation leave through its exit branches or return animation; the
        // request completes in onAnimationFinished.
        if (m_purpose == Purpose::Request && m_player.isPlaying())
            m_player.finish();
        else
            completeRequest();
        break;
    case CharacterRequest::Kind::Move:
        m_move.cancel();
        if (m_purpose == Purpose::Request && m_player.isPlaying())
            m_player.finish();
        else
            completeRequest();
        break;
    case CharacterRequest::Kind::Show:
        // Showing is cut short and the rest frame is shown instead of the animation's end.
        m_player.cancel();
        m_purpose = Purpose::None;
        showRestFrame();
        completeRequest();
        break;
    case CharacterRequest::Kind::Hide:
        m_player.cancel();
        m_purpose = Purpose::None;
        setVisible(false);
        completeRequest();
        break;
    }
}

void CharacterActor::setPosition(int x, int y)
{
    m_position = {x, y};
    m_stage.moveCharacter(x, y);
}

void CharacterActor::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    if (!visible) {
        m_player.forgetRestingPose();
        m_idle.stop();
        m_speech.closeBalloon();
    }
    m_stage.setCharacterVisible(visible);
}

void CharacterActor::showRestFrame()
{
    // Fallback order: the RestPose animation, a SPEAKING animation, the last frame of a SHOWING
    // animation, then the first frame of the first animation; with none of these nothing is shown.
    const acs::Animation* rest = m_character.findAnimation("RestPose");
    if (!rest || rest->frames.empty())
        rest = stateAnimation("SPEAKING");
    if (!rest || rest->frames.empty()) {
        if (const acs::Animation* showing = stateAnimation("SHOWING"); showing && !showing->frames.empty()) {
            m_shownAnimation = showing;
            m_shownFrame = int(showing->frames.size()) - 1;
            m_stage.showFrame(*showing, m_shownFrame, std::nullopt);
            return;
        }
        if (m_character.animations.empty() || m_character.animations.front().frames.empty())
            return;
        rest = &m_character.animations.front();
    }
    m_shownAnimation = rest;
    m_shownFrame = 0;
    m_stage.showFrame(*rest, 0, std::nullopt);
}

const acs::Animation* CharacterActor::stateAnimation(const char* state)
{
    const acs::State* s = m_character.findState(state);
    if (!s || s->animations.empty())
        return nullptr;
    // Several animations for one state: any of them, at random.
    for (int tries = 0; tries < 2; ++tries) {
        const std::string& name = s->animations[std::size_t(m_random.below(int(s->animations.size())))];
        if (const acs::Animation* a = m_character.findAnimation(name))
            return a;
    }
    for (const std::string& name : s->animations) {
        if (const acs::Animation* a = m_character.findAnimation(name))
            return a;
    }
    return nullptr;
}
