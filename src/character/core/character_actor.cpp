#include "character/core/character_actor.h"

#include "character/core/alternatives.h"
#include "character/core/character_log.h"
#include "character/core/character_stage.h"
#include "character/core/random_source.h"
#include "speech/character_voice.h"
#include "speech/speech_tags.h"

#include <utility>

namespace {

constexpr int kDefaultBalloonLines = 2;
constexpr int kDefaultBalloonCharsPerLine = 32;

bool hasMouths(const acs::Animation* animation, int frame)
{
    return animation && frame >= 0 && frame < int(animation->frames.size())
        && !animation->frames[std::size_t(frame)].overlays.empty();
}

}  // namespace

CharacterActor::CharacterActor(const acs::Character& character, CharacterVoice& voice, CharacterStage& stage,
                               EngineClock& clock, RandomSource& random, QObject* parent)
    : QObject(parent),
      m_character(character),
      m_voice(voice),
      m_stage(stage),
      m_clock(clock),
      m_random(random),
      m_player(character, clock, random),
      m_idle(clock, random),
      m_moveTimer(clock),
      m_balloonTimer(clock),
      m_voiceWatch(clock)
{
    m_player.setFrameHandler([this](const acs::Animation& a, int f) { onFrame(a, f); });
    m_player.setFinishedHandler([this] { onAnimationFinished(); });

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

    if (m_character.info.voice && m_character.info.voice->hasExtraData)
        m_languageId = m_character.info.voice->langId;

    connect(&m_voice, &CharacterVoice::wordReached, this, &CharacterActor::onWordReached);
    connect(&m_voice, &CharacterVoice::phonemeReached, this, &CharacterActor::onPhonemeReached);
    connect(&m_voice, &CharacterVoice::levelChanged, this, &CharacterActor::onLevelChanged);
    connect(&m_voice, &CharacterVoice::finished, this, &CharacterActor::onVoiceFinished);
}

CharacterActor::~CharacterActor()
{
    if (m_speaking)
        stopVoice();
}

void CharacterActor::enqueue(CharacterRequest request)
{
    m_queue.push(std::move(request));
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
    if (m_current || m_starting)
        return;
    if (m_queue.isEmpty()) {
        startIdling();
        return;
    }
    m_idle.stop();
    if (m_purpose == Purpose::Idle && m_player.isPlaying()) {
        // Leave the idle animation the way it asks for; the request follows.
        m_player.finish();
        return;
    }
    if (m_purpose == Purpose::Prelude && m_player.isPlaying()) {
        // On the way back to rest before an idle animation: the request goes instead.
        m_afterPrelude = [this] { kick(); };
        return;
    }
    m_starting = true;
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
    if (m_purpose == Purpose::Request)
        m_purpose = Purpose::None;
    emit requestFinished(kind);
    kick();
}

void CharacterActor::startIdling()
{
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
    if (!animation || m_current || !m_visible) {
        m_idle.animationDone();
        return;
    }
    if (leaveRestingPose([this, animation] { playFor(Purpose::Idle, *animation); }))
        return;
    playFor(Purpose::Idle, *animation);
}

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
    if (purpose == Purpose::Request && !m_queue.isEmpty())
        m_player.setStraight(true);
    if (purpose == Purpose::SpeakingLeadIn)
        m_player.setStraight(true);
}

void CharacterActor::onFrame(const acs::Animation& animation, int frame)
{
    m_shownAnimation = &animation;
    m_shownFrame = frame;
    if (m_purpose == Purpose::SpeakingLeadIn && m_speaking && hasMouths(&animation, frame)) {
        // The mouth moves from the first frame that can show it.
        m_speakAnimation = &animation;
        m_speakFrame = frame;
        m_stage.showFrame(animation, frame, m_mouth);
    } else {
        m_stage.showFrame(animation, frame, std::nullopt);
    }
    const std::uint16_t sound = animation.frames[std::size_t(frame)].sound;
    if (sound != acs::kNoSound && m_soundEffectsOn && m_soundEffectsAllowed && m_visible)
        m_stage.playSound(sound);
}

void CharacterActor::onAnimationFinished()
{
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
        if (m_speaking)
            holdSpeakingFrame();
        break;
    case Purpose::Prelude: {
        const std::function<void()> next = std::move(m_afterPrelude);
        m_afterPrelude = {};
        if (next)
            next();
        break;
    }
    case Purpose::Request:
        if (!m_current)
            break;
        switch (m_current->kind) {
        case CharacterRequest::Kind::Hide:
            setVisible(false);
            completeRequest();
            break;
        case CharacterRequest::Kind::Move:
            // The window may still be travelling; the move ends the request.
            if (!m_moving)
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
    if (m_visible) {
        completeRequest();
        return;
    }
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
    if (hiding && !hiding->frames.empty() && leaveRestingPose([this, fast] { beginHide(fast); }))
        return;
    if (hiding && !hiding->frames.empty()) {
        m_balloonTimer.cancel();
        m_stage.hideBalloon();
        playFor(Purpose::Request, *hiding);
        return;
    }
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
    if (leaveRestingPose([this, name] { beginPlay(name); }))
        return;
    playFor(Purpose::Request, *animation);
}

void CharacterActor::beginMove(int x, int y)
{
    const QPoint target(x, y);
    if (!m_visible || target == m_position) {
        setPosition(x, y);
        completeRequest();
        return;
    }
    if (leaveRestingPose([this, x, y] { beginMove(x, y); }))
        return;
    const QPoint delta = target - m_position;
    // Left and right are the character's own, as it faces the user: a move towards the
    // screen's right goes to its left.
    const char* state = std::abs(delta.x()) >= std::abs(delta.y())
        ? (delta.x() > 0 ? "MOVINGLEFT" : "MOVINGRIGHT")
        : (delta.y() > 0 ? "MOVINGDOWN" : "MOVINGUP");
    m_moveFrom = m_position;
    m_moveTarget = target;
    m_moveStart = m_clock.nowMs();
    m_moving = true;
    if (const acs::Animation* moving = stateAnimation(state); moving && !moving->frames.empty())
        playFor(Purpose::Request, *moving);
    m_moveTimer.start(kMoveStepMs, [this] { moveStep(); });
}

void CharacterActor::moveStep()
{
    const double t = qBound(0.0, double(m_clock.nowMs() - m_moveStart) / kMoveDurationMs, 1.0);
    const QPoint delta = m_moveTarget - m_moveFrom;
    setPosition(m_moveFrom.x() + qRound(delta.x() * t), m_moveFrom.y() + qRound(delta.y() * t));
    if (t >= 1.0)
        moveEnded();
    else
        m_moveTimer.start(kMoveStepMs, [this] { moveStep(); });
}

void CharacterActor::moveEnded()
{
    m_moveTimer.cancel();
    m_moving = false;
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
    if (!wave && script.isSilent()) {
        completeRequest();
        return;
    }

    m_balloonTimer.cancel();
    m_stage.hideBalloon();
    m_balloonActive = (m_balloonStyle & 1u) && m_visible && !script.shown.trimmed().isEmpty();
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
    m_speakText = text;
    // Only leading tags removed and no alternative chosen: shown positions are the request's.
    const bool mapsWhole = chosen.tags.size() + chosen.words.size() == text.size() && script.shown == chosen.words;
    m_wordOffset = mapsWhole && !wave ? int(chosen.tags.size()) : -1;
    voiceAlive();
    m_mouth.reset();
    m_speakAnimation = nullptr;
    m_speakFrame = -1;
    // A pose with mouths speaks as it is; otherwise back to rest and the speaking animation.
    auto leadIn = [this] {
        if (!m_speaking)
            return;
        if (hasMouths(m_shownAnimation, m_shownFrame))
            holdSpeakingFrame();
        else if (const acs::Animation* speaking = stateAnimation("SPEAKING"); speaking && !speaking->frames.empty())
            playFor(Purpose::SpeakingLeadIn, *speaking);
    };
    if (hasMouths(m_shownAnimation, m_shownFrame) || !leaveRestingPose(leadIn))
        leadIn();

    if (wave) {
        if (!m_voice.playWave(url)) {
            qCDebug(lcCharacter) << "cannot play" << url << "- request dropped";
            endSpeech(true);
            return;
        }
        // A wave file reports no words: the text, if any, shows whole.
        if (m_balloonActive)
            onWordReached(0, int(m_balloonText.pageCount() > 0 ? script.shown.size() : 0));
        return;
    }
    m_voice.speak(chosen.tags + chosen.words, m_languageId);
}

void CharacterActor::holdSpeakingFrame()
{
    if (!hasMouths(m_shownAnimation, m_shownFrame))
        return;
    m_speakAnimation = m_shownAnimation;
    m_speakFrame = m_shownFrame;
    if (m_mouth)
        m_stage.showFrame(*m_speakAnimation, m_speakFrame, m_mouth);
}

void CharacterActor::setMouth(Mouth mouth)
{
    if (m_mouth == mouth)
        return;
    m_mouth = mouth;
    if (m_speakAnimation)
        m_stage.showFrame(*m_speakAnimation, m_speakFrame, m_mouth);
}

void CharacterActor::endSpeech(bool stopped)
{
    m_speaking = false;
    m_paused = false;
    m_wordOffset = -1;
    emit speechEnded(std::exchange(m_speakText, QString()));
    m_voiceWatch.cancel();
    if (m_purpose == Purpose::SpeakingLeadIn) {
        m_player.cancel();
        m_purpose = Purpose::None;
    }
    if (m_speakAnimation && m_mouth)
        m_stage.showFrame(*m_speakAnimation, m_speakFrame, std::nullopt);
    m_mouth.reset();
    m_speakAnimation = nullptr;
    m_speakFrame = -1;
    if (m_balloonActive) {
        m_balloonActive = false;
        if (stopped) {
            m_stage.hideBalloon();
        } else {
            m_stage.showBalloon(m_balloonText.revealAll());
            m_balloonTimer.start(kBalloonLingerMs, [this] { m_stage.hideBalloon(); });
        }
    }
    m_balloonText = BalloonText();
    completeRequest();
}

void CharacterActor::stopVoice()
{
    m_voiceStopping = true;
    m_finishedDuringStop = false;
    m_voice.stop();
    m_voiceStopping = false;
    if (!m_finishedDuringStop)
        ++m_staleVoiceFinishes;  // the voice reports the end of the stopped speech later
}

void CharacterActor::voiceAlive()
{
    m_lastVoiceEvent = m_clock.nowMs();
    if (!m_voiceWatch.isActive())
        m_voiceWatch.start(kVoiceSilenceLimitMs, [this] { checkVoiceAlive(); });
}

bool CharacterActor::pause()
{
    if (!m_speaking || m_paused)
        return false;
    m_paused = true;
    // A held voice reports nothing: its silence is no sign of its end.
    m_voiceWatch.cancel();
    m_voice.setPaused(true);
    return true;
}

void CharacterActor::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_voice.setPaused(false);
    voiceAlive();
}

std::optional<std::pair<QString, int>> CharacterActor::speechPosition() const
{
    if (!m_speaking || !m_current || m_current->kind != CharacterRequest::Kind::Speak)
        return std::nullopt;
    return std::pair{m_current->text, m_wordHeard};
}

void CharacterActor::checkVoiceAlive()
{
    if (!m_speaking || m_paused)
        return;
    const qint64 silent = m_clock.nowMs() - m_lastVoiceEvent;
    if (silent < kVoiceSilenceLimitMs) {
        m_voiceWatch.start(int(kVoiceSilenceLimitMs - silent), [this] { checkVoiceAlive(); });
        return;
    }
    qCDebug(lcCharacter) << "the voice reported nothing for" << silent << "ms - speech taken as ended";
    stopVoice();
    endSpeech(false);
}

void CharacterActor::onWordReached(int position, int length)
{
    if (!m_speaking || voiceEventsAreStale())
        return;
    voiceAlive();
    m_wordHeard = position;
    if (m_wordOffset >= 0)
        emit wordSpoken(m_speakText, m_wordOffset + position, length);
    if (!m_balloonActive)
        return;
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

void CharacterActor::onPhonemeReached(const QString& phoneme)
{
    if (m_speaking && !voiceEventsAreStale()) {
        voiceAlive();
        setMouth(mouthForPhoneme(phoneme));
    }
}

void CharacterActor::onLevelChanged(float level)
{
    if (m_speaking && !voiceEventsAreStale()) {
        voiceAlive();
        setMouth(mouthForLevel(level));
    }
}

void CharacterActor::onVoiceFinished()
{
    if (m_voiceStopping) {
        m_finishedDuringStop = true;
        return;
    }
    if (m_staleVoiceFinishes > 0) {
        --m_staleVoiceFinishes;
        return;
    }
    if (m_speaking)
        endSpeech(false);
}

void CharacterActor::stop()
{
    m_queue.clear();
    if (m_purpose == Purpose::Prelude) {
        // The way back to rest plays on; what was to follow it does not.
        m_afterPrelude = {};
        if (!m_current)
            return;
        if (m_current->kind != CharacterRequest::Kind::Speak) {
            completeRequest();
            return;
        }
    }
    if (!m_current) {
        if (m_purpose == Purpose::Idle && m_player.isPlaying())
            m_player.finish();
        return;
    }
    switch (m_current->kind) {
    case CharacterRequest::Kind::Speak:
        if (m_speaking) {
            stopVoice();
            endSpeech(true);
        } else {
            completeRequest();
        }
        break;
    case CharacterRequest::Kind::Play:
        if (m_purpose == Purpose::Request && m_player.isPlaying())
            m_player.finish();
        else
            completeRequest();
        break;
    case CharacterRequest::Kind::Move:
        m_moveTimer.cancel();
        m_moving = false;
        if (m_purpose == Purpose::Request && m_player.isPlaying())
            m_player.finish();
        else
            completeRequest();
        break;
    case CharacterRequest::Kind::Show:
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
        m_balloonTimer.cancel();
        m_stage.hideBalloon();
    }
    m_stage.setCharacterVisible(visible);
}

void CharacterActor::showRestFrame()
{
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
