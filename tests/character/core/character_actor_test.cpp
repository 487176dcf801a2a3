/*
 * Tests CharacterActor, which runs queued show, hide, play, speak and move requests one after
 * another. It drives the animation player, the voice, the balloon and the stage, and idles when
 * nothing is queued. IdleScheduler is tested on its own. ActorRig wires the actor to a fake clock,
 * scripted random numbers, a voice whose signals the tests emit by hand, and a stage that logs
 * frames, sounds, balloon lines, visibility and moves. Time passes only through clock.advance, and
 * words and ends arrive only when a test emits them, so each step of a request happens under the
 * test's control.
 */
#include "character/core/character_actor.h"
#include "common/test_support.h"
#include "engine_fakes.h"
#include "fake_stage.h"
#include "stop_reporting_voice.h"
#include "test_character.h"

#include <gtest/gtest.h>
#include <optional>
#include <tuple>

using testchar::animation;
using testchar::state;
using Kind = CharacterRequest::Kind;

namespace {

acs::Character makeCharacter()
{
    acs::Character c;
    const auto exits = acs::Transition::ExitBranches;
    // Durations of 10 show a frame for 100 ms. In Wave and Magic, the fifth value gives a frame a
    // sound, which the stage logs as "sound 0" and "sound 1".
    c.animations = {
        animation("Show", {{10}, {10}}),
        animation("Hide", {{10}, {10}}),
        animation("RestPose", {{10, -1, {}, true}}),
        animation("Wave", {{10}, {10, -1, {}, false, 0}, {10}}),
        // Loops 0 → 1 → 0 ...; ending early leaves through frame 2.
        animation("Process", {{10, 2}, {10, 2, {{0, 100}}}, {10}}, exits),
        animation("MoveRight", {{10, -1, {{0, 100}}}}, exits),
        animation("MoveLeft", {{10, -1, {{0, 100}}}}, exits),
        animation("Idle1_1", {{10, 2}, {10, 2, {{0, 100}}}, {10}}, exits),
        // Comes to rest on frame 1 (its branch leads past the end); the way back is frame 2.
        animation("Magic", {{10, 2}, {10, 2, {{3, 100}}}, {10, 3, {}, false, 1}, {0, -2}}, exits),
    };
    // Each state lists the upper-case names of its animations; SPEAKING leads to RestPose, whose
    // frame is the one that gets mouths.
    c.states = {
        state("SHOWING", {"SHOW"}),         state("HIDING", {"HIDE"}),
        state("SPEAKING", {"RESTPOSE"}),    state("MOVINGRIGHT", {"MOVERIGHT"}),
        state("MOVINGLEFT", {"MOVELEFT"}),  state("IDLINGLEVEL1", {"IDLE1_1"}),
    };
    acs::BalloonInfo balloon;
    // Two lines of 10 characters per page; the paging test relies on these numbers.
    balloon.lines = 2;
    balloon.charsPerLine = 10;
    c.info.balloon = balloon;
    return c;
}

struct ActorRig {
    acs::Character character = makeCharacter();
    FakeEngineClock clock;
    ScriptedRandom random;
    StopReportingVoice voice;
    FakeStage stage;
    // Constructed last, after the members it is given.
    CharacterActor actor{character, voice, stage, clock, random};
    std::vector<Kind> finished;

    ActorRig()
    {
        QObject::connect(&actor, &CharacterActor::requestFinished, &actor,
                         [this](Kind kind) { finished.push_back(kind); });
    }
    // A fast show, then the logs are cleared, so a test sees only what its own requests cause.
    void showAtOnce()
    {
        actor.enqueue(CharacterRequest::show(true));
        stage.log.clear();
        finished.clear();
    }
    // Emits the voice's word signal as an engine would, with a position and length in the shown
    // text the voice speaks.
    void say(int position, int length) { emit voice.wordReached(position, length); }
};

// Whether `wanted` appear in `log` in this order (other lines may come between).
::testing::AssertionResult inOrder(const QStringList& log, const QStringList& wanted)
{
    qsizetype at = 0;
    for (const QString& w : wanted) {
        while (at < log.size() && log[at] != w)
            ++at;
        if (at == log.size())
            return ::testing::AssertionFailure() << "missing or out of order: " << w.toStdString()
                                                 << "\nlog: " << log.join(" / ").toStdString();
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(CharacterActor, RequestsReturnAtOnceAndRunOneAfterAnother)
{
    ActorRig rig;
    rig.actor.enqueue(CharacterRequest::show(false));
    rig.actor.enqueue(CharacterRequest::play("wave"));
    rig.actor.enqueue(CharacterRequest::speak("Hallo Welt", {}));
    rig.actor.enqueue(CharacterRequest::moveTo(100, 0));
    rig.actor.enqueue(CharacterRequest::hide(false));
    // The show began at once, so four of the five requests wait.
    EXPECT_EQ(rig.actor.waitingRequests(), 4);
    EXPECT_TRUE(rig.voice.texts().isEmpty());

    // Show takes two 100 ms frames and Wave three, which is 500 ms.
    rig.clock.advance(500);  // Show (200 ms) and Wave (300 ms)
    EXPECT_EQ(rig.voice.texts(), QStringList{"Hallo Welt"});
    EXPECT_TRUE(rig.stage.moves.isEmpty()) << "the move waits for the speech";

    rig.say(0, 5);
    rig.say(6, 4);
    emit rig.voice.finished();
    // After the speech ends, the move takes kMoveDurationMs and the hide follows; the extra 500 ms
    // covers the hide's frames.
    rig.clock.advance(CharacterActor::kMoveDurationMs + 500);

    // Moving from 0 to 100 on screen plays MoveLeft, since the screen's right is the character's
    // left.
    EXPECT_TRUE(inOrder(rig.stage.log, {"frame Show:0", "visible 1", "frame Show:1", "frame Wave:0", "sound 0",
                                        "frame Wave:2", "frame RestPose:0", "balloon 0: Hallo", "balloon 0: Hallo Welt",
                                        "frame MoveLeft:0", "frame Hide:0", "frame Hide:1", "visible 0"}));
    EXPECT_EQ(rig.stage.moves.last(), "100,0");
    EXPECT_EQ(rig.finished, (std::vector<Kind>{Kind::Show, Kind::Play, Kind::Speak, Kind::Move, Kind::Hide}));
    EXPECT_FALSE(rig.actor.isVisible());
    EXPECT_EQ(rig.clock.pendingCount(), 0u) << "a hidden character keeps no timers";
}

TEST(CharacterActor, BalloonShowsTheTextWithoutItsTagsInStepWithTheWords)
{
    ActorRig rig;
    rig.showAtOnce();
    // Random value 0 picks the piece before the bar, so "x\Mrk=1\" is dropped.
    const QString tagged = R"(\spd=150\Hallo \Pau=500\\Map="Doktor"="Dr."\ Welt|x\Mrk=1\)";
    rig.random.values = {0};
    rig.actor.enqueue(CharacterRequest::speak(tagged, {}));
    // The whole piece goes to the voice, whose word positions count in "Hallo Dr. Welt".
    EXPECT_EQ(rig.voice.texts(), QStringList{R"(\spd=150\Hallo \Pau=500\\Map="Doktor"="Dr."\ Welt)"});
    rig.say(0, 5);
    rig.say(6, 3);
    rig.say(10, 4);
    // "Hallo Dr. Welt" is 14 characters, so at 10 a line "Welt" wraps; the stage log joins the
    // lines with '|'.
    EXPECT_TRUE(inOrder(rig.stage.log, {"balloon 0: Hallo", "balloon 0: Hallo Dr.", "balloon 0: Hallo Dr.|Welt"}));

    // Tags alone say nothing and end at once.
    emit rig.voice.finished();
    // A request that has only tags and blanks never reaches the voice and still counts as
    // finished.
    rig.actor.enqueue(CharacterRequest::speak(R"(\Vol=5\ \Mrk=2\)", {}));
    EXPECT_EQ(rig.voice.texts().size(), 1);
    EXPECT_EQ(rig.finished, std::vector<Kind>({Kind::Speak, Kind::Speak}));
}

TEST(CharacterActor, StopEndsTheCurrentRequestAndDropsTheWaitingOnes)
{
    ActorRig rig;
    rig.showAtOnce();
    rig.actor.enqueue(CharacterRequest::play("Process"));
    rig.clock.advance(150);  // looping on frame 1
    rig.actor.enqueue(CharacterRequest::speak("nie", {}));
    rig.actor.enqueue(CharacterRequest::play("Wave"));
    // Stop is called while Process loops on frame 1; the speech and the Wave waiting behind it are
    // dropped.
    rig.actor.stop();
    rig.clock.advance(2000);

    EXPECT_TRUE(rig.voice.texts().isEmpty());
    EXPECT_TRUE(rig.stage.matching("frame Wave").isEmpty());
    // The exit path still plays, so stopping does not cut the animation mid-pose.
    EXPECT_TRUE(inOrder(rig.stage.log, {"frame Process:1", "frame Process:2"})) << "leaves by its exit branch";
    EXPECT_EQ(rig.finished, std::vector<Kind>{Kind::Play});

    rig.actor.enqueue(CharacterRequest::speak("danach", {}));
    EXPECT_EQ(rig.voice.texts(), QStringList{"danach"}) << "requests after Stop run as usual";
}

TEST(CharacterActor, StopWhileSpeakingSilencesTheVoiceAndItsLateEnd)
{
    for (bool finishOnStop : {false, true}) {
        SCOPED_TRACE(finishOnStop ? "voice ends at once" : "voice ends later");
        ActorRig rig;
        // Covers both a voice that reports its end during stop and one whose end arrives after the
        // next speech has begun.
        rig.voice.finishOnStop = finishOnStop;
        rig.showAtOnce();
        rig.actor.enqueue(CharacterRequest::speak("eins", {}));
        rig.actor.enqueue(CharacterRequest::speak("zwei", {}));
        rig.say(0, 4);
        rig.actor.stop();
        EXPECT_EQ(rig.voice.stops(), 1);
        EXPECT_EQ(rig.stage.log.last(), "balloon hidden");

        rig.actor.enqueue(CharacterRequest::speak("drei", {}));
        if (!finishOnStop)
            emit rig.voice.finished();  // the end of "eins", arriving late
        EXPECT_EQ(rig.voice.texts(), (QStringList{"eins", "drei"}));
        // The actor must tell the late end of "eins" from the end of "drei", so a stale end does
        // not finish the new request.
        EXPECT_TRUE(rig.actor.isBusy()) << "the late end must not end the new speech";
        rig.say(0, 4);
        EXPECT_EQ(rig.stage.log.last(), "balloon 0: drei");
    }
}

TEST(CharacterActor, LoopingAnimationGivesWayToTheNextRequestAtItsEnd)
{
    ActorRig rig;
    rig.showAtOnce();
    rig.actor.enqueue(CharacterRequest::play("Process"));
    rig.clock.advance(5000);
    // A looping animation is not ended by time alone, only by a request waiting behind it.
    EXPECT_TRUE(rig.actor.isBusy()) << "a looping animation plays on while nothing waits";
    rig.actor.enqueue(CharacterRequest::speak("weiter", {}));
    // The 300 ms lets Process leave by its exit frame before the speech starts.
    rig.clock.advance(300);
    EXPECT_EQ(rig.voice.texts(), QStringList{"weiter"});
}

TEST(CharacterActor, SpeaksOneAlternativeWithTheTagsAndShowsNoTags)
{
    ActorRig rig;
    rig.showAtOnce();
    rig.random.values = {1};
    // Value 1 picks "zwei"; the tags go to the voice but never to the balloon.
    rig.actor.enqueue(CharacterRequest::speak(R"(\vol=50000\\spd=120\eins | zwei | drei)", {}));
    EXPECT_EQ(rig.voice.texts(), QStringList{R"(\vol=50000\\spd=120\zwei)"});
    rig.say(0, 4);
    EXPECT_EQ(rig.stage.matching("balloon 0"), QStringList{"balloon 0: zwei"});
}

TEST(CharacterActor, BalloonFollowsBitZeroOfTheStyleAndPagesThroughLongTexts)
{
    ActorRig rig;
    rig.showAtOnce();
    // Bit 0 switches the balloon on and off; 0x6 has it clear, so no balloon appears for the next
    // speech.
    rig.actor.setBalloonStyle(0x6);
    EXPECT_EQ(rig.actor.balloonStyle(), 0x6u) << "other bits are kept";
    rig.actor.enqueue(CharacterRequest::speak("ohne Blase", {}));
    rig.say(0, 4);
    emit rig.voice.finished();
    EXPECT_TRUE(rig.stage.matching("balloon 0").isEmpty());

    rig.actor.setBalloonStyle(0x7);
    // 10 characters a line, 2 lines a page: "eins zwei" "drei vier" | "fünf"
    rig.actor.enqueue(CharacterRequest::speak("eins zwei drei vier fünf", {}));
    // The words start at 0, 5, 10, 15 and 20. Position 15 is "vier", the end of page 0, so both
    // lines show. Position 20 is "fünf", which opens page 1.
    rig.say(0, 4);
    rig.say(15, 4);
    rig.say(20, 4);
    emit rig.voice.finished();
    EXPECT_TRUE(inOrder(rig.stage.log, {"balloon 0: eins", "balloon 0: eins zwei|drei vier", "balloon 1: fünf"}));
    rig.clock.advance(CharacterActor::kBalloonLingerMs);
    EXPECT_EQ(rig.stage.matching("balloon hidden").size(), 3);  // before each speech, then after the last
}

TEST(CharacterActor, MouthFollowsPhonemesOnTheSpeakingFrame)
{
    ActorRig rig;
    rig.showAtOnce();  // rests on RestPose, whose frame carries the mouths
    rig.actor.enqueue(CharacterRequest::speak("Mama", {}));
    emit rig.voice.phonemeReached("m");
    // "m" gives mouth 0 and "a:" gives mouth 4; the second "a:" keeps the same mouth and logs
    // nothing new.
    emit rig.voice.phonemeReached("a:");
    emit rig.voice.phonemeReached("a:");
    emit rig.voice.finished();
    // When the voice ends, the frame is shown again without a mouth.
    EXPECT_EQ(rig.stage.matching("frame"),
              (QStringList{"frame RestPose:0 mouth 0", "frame RestPose:0 mouth 4", "frame RestPose:0"}));

    // From a frame without mouths the speaking animation brings one first.
    rig.actor.enqueue(CharacterRequest::play("Wave"));
    rig.clock.advance(300);
    rig.stage.log.clear();
    rig.actor.enqueue(CharacterRequest::speak("", "gruss.wav"));
    // A speech from a WAVE file has no phonemes, so the sound level opens the mouth, after
    // RestPose has first replaced Wave's frame.
    emit rig.voice.levelChanged(0.9f);
    EXPECT_EQ(rig.stage.matching("frame"), (QStringList{"frame RestPose:0", "frame RestPose:0 mouth 4"}));
    EXPECT_EQ(rig.voice.waves, QStringList{"gruss.wav"});
}

TEST(CharacterActor, FailingRequestsAreDroppedQuietly)
{
    ActorRig rig;
    rig.voice.waveReadable = false;
    rig.showAtOnce();
    rig.actor.enqueue(CharacterRequest::play("NoSuchAnimation"));
    rig.actor.enqueue(CharacterRequest::speak("", "/nowhere.wav"));
    // A blank-only text says nothing, so it is dropped like the failing requests and the Wave
    // still plays.
    rig.actor.enqueue(CharacterRequest::speak("   ", {}));
    rig.actor.enqueue(CharacterRequest::play("Wave"));
    EXPECT_EQ(rig.stage.matching("frame Wave"), QStringList{"frame Wave:0"});
    EXPECT_TRUE(rig.voice.texts().isEmpty());
}

TEST(CharacterActor, MovesInTheDirectionsAnimationAtTheDefaultSpeed)
{
    ActorRig rig;
    rig.actor.setPosition(200, 100);
    rig.actor.enqueue(CharacterRequest::moveTo(50, 20));
    // While hidden, there is no animation and the position jumps to the target.
    EXPECT_EQ(rig.stage.moves.last(), "50,20") << "a hidden character moves at once";

    rig.showAtOnce();
    rig.actor.enqueue(CharacterRequest::moveTo(350, 120));
    EXPECT_EQ(rig.stage.matching("frame").first(), "frame MoveLeft:0") << "to the screen's right is the character's left";
    rig.clock.advance(CharacterActor::kMoveDurationMs / 2);
    // Halfway through, the position is near the midpoint of 50, 20 to 350, 120, which is 200, 70;
    // the tolerances leave room for the path not being exactly linear.
    EXPECT_NEAR(rig.actor.left(), 200, 15);
    EXPECT_NEAR(rig.actor.top(), 70, 5);
    // The extra 100 ms makes sure the move has ended.
    rig.clock.advance(CharacterActor::kMoveDurationMs / 2 + 100);
    EXPECT_EQ(rig.stage.moves.last(), "350,120");
    EXPECT_FALSE(rig.actor.isBusy());

    rig.stage.log.clear();
    rig.actor.enqueue(CharacterRequest::moveTo(0, 120));
    // Moving toward the screen's left plays MoveRight.
    EXPECT_EQ(rig.stage.matching("frame").first(), "frame MoveRight:0");
}

TEST(CharacterActor, IdlesWhenNothingIsAskedAndLeavesIdlingForARequest)
{
    ActorRig rig;
    rig.showAtOnce();
    // Idling starts with an IDLINGLEVEL1 animation once the shortest idle pause has passed.
    rig.clock.advance(IdleScheduler::kMinPauseMs);
    EXPECT_EQ(rig.stage.matching("frame Idle1_1"), QStringList{"frame Idle1_1:0"});
    rig.clock.advance(150);  // looping in the idle animation
    rig.stage.log.clear();
    rig.actor.enqueue(CharacterRequest::play("Wave"));
    // A new request first makes the idle animation leave through its exit frame, and Wave follows
    // 100 ms later.
    EXPECT_EQ(rig.stage.matching("frame"), QStringList{"frame Idle1_1:2"}) << "leaves by its exit branch first";
    rig.clock.advance(100);
    EXPECT_EQ(rig.stage.matching("frame"), (QStringList{"frame Idle1_1:2", "frame Wave:0"}));

    // Idling costs one pending callback at a time.
    rig.clock.advance(10'000);
    EXPECT_LE(rig.clock.pendingCount(), 1u);
}

TEST(CharacterActor, FastShowAndHideSkipTheStateAnimations)
{
    ActorRig rig;
    rig.actor.enqueue(CharacterRequest::show(true));
    rig.actor.enqueue(CharacterRequest::hide(true));
    // A fast show puts up RestPose at once; a fast hide plays no Hide frames, but still hides the
    // balloon.
    EXPECT_EQ(rig.stage.log, (QStringList{"frame RestPose:0", "visible 1", "balloon hidden", "visible 0"}));
}

TEST(CharacterActor, VoiceThatFallsSilentWithoutItsEndDoesNotHoldUpTheQueue)
{
    ActorRig rig;
    rig.showAtOnce();
    rig.actor.enqueue(CharacterRequest::speak("lange Rede", {}));
    rig.actor.enqueue(CharacterRequest::play("Wave"));
    // Four gaps of just under the limit add up to far more than the limit, yet each phoneme
    // restarts the count, so the voice is not stopped.
    for (int i = 0; i < 4; ++i) {  // a voice that keeps reporting is still speaking
        rig.clock.advance(CharacterActor::kVoiceSilenceLimitMs - 100);
        emit rig.voice.phonemeReached("a");
    }
    EXPECT_TRUE(rig.stage.matching("frame Wave").isEmpty());
    rig.clock.advance(CharacterActor::kVoiceSilenceLimitMs);
    // After a full silence limit with no report, the actor stops the voice itself and the queue
    // moves on to Wave.
    EXPECT_EQ(rig.voice.stops(), 1);
    EXPECT_FALSE(rig.stage.matching("frame Wave").isEmpty());
}

TEST(IdleScheduler, DeeperLevelsAfterLongerWaitsFallingBackToLowerOnes)
{
    struct Case { const char* name; QStringList l1, l2, l3; qint64 idleFor; QString picked; };
    // An empty deeper level falls back to the one below; with no levels, nothing is picked and the
    // name stays empty.
    const Case cases[] = {
        {"level 1 at first", {"Blink"}, {"Yawn"}, {"Sleep"}, 0, "Blink"},
        {"level 2 after a while", {"Blink"}, {"Yawn"}, {"Sleep"}, IdleScheduler::kLevel2AfterMs, "Yawn"},
        {"level 3 after long", {"Blink"}, {"Yawn"}, {"Sleep"}, IdleScheduler::kLevel3AfterMs, "Sleep"},
        {"no level 3: level 2", {"Blink"}, {"Yawn"}, {}, IdleScheduler::kLevel3AfterMs, "Yawn"},
        {"nothing at all", {}, {}, {}, IdleScheduler::kLevel3AfterMs, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngineClock clock;
        ScriptedRandom random;
        IdleScheduler idle(clock, random);
        idle.setLevels(c.l1, c.l2, c.l3);
        QString picked;
        idle.setPickHandler([&](const QString& name) { picked = name; });
        idle.start();
        clock.advance(c.idleFor);
        // The pick made at start is cleared, so only the pick that follows animationDone is
        // checked.
        picked.clear();
        idle.animationDone();  // the next pick comes after a pause
        clock.advance(IdleScheduler::kMaxPauseMs);
        EXPECT_EQ(picked, c.picked);
        idle.stop();
        // Stop must cancel the pending pause timer.
        EXPECT_EQ(clock.pendingCount(), 0u);
    }
}

TEST(CharacterActor, PoseLeftByExitBranchesIsLeftBeforeWhatComesNext)
{
    ActorRig rig;
    rig.showAtOnce();
    rig.actor.enqueue(CharacterRequest::play("Magic"));
    rig.clock.advance(1000);
    // Magic's branch from frame 1 leads to the zero-length last frame, so it comes to rest on
    // frame 1 and is no longer busy.
    EXPECT_EQ(rig.stage.matching("frame"), (QStringList{"frame Magic:0", "frame Magic:1"})) << "rests in its pose";
    EXPECT_FALSE(rig.actor.isBusy());

    rig.stage.log.clear();
    rig.actor.enqueue(CharacterRequest::play("Wave"));
    // The pose's way back, frame 2 with its sound, is played at once, before Wave starts 100 ms
    // later.
    EXPECT_EQ(rig.stage.log, (QStringList{"frame Magic:2", "sound 1"})) << "the way back comes first";
    rig.clock.advance(100);
    EXPECT_EQ(rig.stage.matching("frame").last(), "frame Wave:0");

    // Speaking from such a pose without mouths: back to rest, then the speaking frame.
    rig.clock.advance(1000);
    rig.actor.enqueue(CharacterRequest::play("Magic"));
    rig.clock.advance(1000);
    rig.stage.log.clear();
    rig.actor.enqueue(CharacterRequest::speak("Hallo", {}));
    emit rig.voice.phonemeReached("a");
    EXPECT_EQ(rig.voice.texts().size(), 1) << "the voice does not wait for the pose";
    rig.clock.advance(100);
    // The voice starts at once; the way back plays first, and then the mouth for "a" appears on
    // RestPose.
    EXPECT_EQ(rig.stage.matching("frame"), (QStringList{"frame Magic:2", "frame RestPose:0 mouth 4"}));

    // Hidden at once, the pose is gone: showing again starts at rest.
    emit rig.voice.finished();
    rig.actor.enqueue(CharacterRequest::play("Magic"));
    rig.clock.advance(1000);
    rig.actor.enqueue(CharacterRequest::hide(true));
    rig.actor.enqueue(CharacterRequest::show(true));
    rig.stage.log.clear();
    rig.actor.enqueue(CharacterRequest::play("Wave"));
    // A fast hide forgets the pose, so no way-back frame comes before Wave.
    EXPECT_EQ(rig.stage.matching("frame"), QStringList{"frame Wave:0"});
}

TEST(CharacterActor, PauseHoldsSpeechWithoutItsSilenceEndingItAndResumeGoesOn)
{
    ActorRig rig;
    rig.showAtOnce();
    // Pausing needs a speech in progress, and without one there is no speech position.
    EXPECT_FALSE(rig.actor.pause()) << "nothing is being said";
    EXPECT_FALSE(rig.actor.speechPosition().has_value());

    rig.actor.enqueue(CharacterRequest::speak(R"(\spd=150\Eins zwei drei)", {}));
    rig.actor.enqueue(CharacterRequest::play("Wave"));
    rig.say(5, 4);
    ASSERT_TRUE(rig.actor.pause());
    EXPECT_FALSE(rig.actor.pause()) << "already held";
    EXPECT_TRUE(rig.actor.isPaused());
    const QStringList balloonWhenPaused = rig.stage.matching("balloon");
    rig.clock.advance(CharacterActor::kVoiceSilenceLimitMs * 5);
    EXPECT_EQ(rig.voice.stops(), 0) << "a held voice is silent, not gone";
    EXPECT_TRUE(rig.stage.matching("frame Wave").isEmpty());
    // A held speech keeps the balloon as it was, with no silence stop and no next request.
    EXPECT_EQ(rig.stage.matching("balloon"), balloonWhenPaused);
    // The position is the full requested text with the voice position of the last word heard, 5.
    EXPECT_EQ(rig.actor.speechPosition(), (std::pair<QString, int>{R"(\spd=150\Eins zwei drei)", 5}));

    rig.actor.resume();
    EXPECT_FALSE(rig.actor.isPaused());
    EXPECT_TRUE(inOrder(rig.voice.calls, {"pause", "resume"}));
    // The silence limit counts again from the resume.
    rig.clock.advance(CharacterActor::kVoiceSilenceLimitMs - 100);
    EXPECT_EQ(rig.voice.stops(), 0);
    rig.clock.advance(200);
    // After the resume, the limit starts over: 100 ms short of it nothing happens, and 100 ms past
    // it the voice is stopped.
    EXPECT_EQ(rig.voice.stops(), 1);

    // Stop while held ends the pause with the speech.
    rig.actor.enqueue(CharacterRequest::speak("vier", {}));
    rig.clock.advance(1000);  // after the Wave
    ASSERT_TRUE(rig.actor.pause());
    rig.actor.stop();
    EXPECT_FALSE(rig.actor.isPaused());
    // A stop ends the pause along with the speech, so no position is left.
    EXPECT_FALSE(rig.actor.speechPosition().has_value());
}

TEST(CharacterActor, WordsArePlacedInTheRequestedText)
{
    struct Case {
        const char* name;
        QString text;
        int pick;  // the alternative chosen
        int voicePosition;
        std::optional<int> expected;  // position in the requested text; none when not placed
    };
    // In "tag inside the words", "eins " is 5 characters and the 9-character tag follows, so
    // "zwei" at voice position 5 lies at 14 in the request. In "the second alternative", pick 1
    // puts "zwei" at 7. Position 4 in "eins" is past the shown text, so no word is reported.
    const Case cases[] = {
        {"plain text", "eins zwei", 0, 5, 5},
        {"leading tags", R"(\vol=9000\\pit=100\ eins zwei)", 0, 5, 24},
        {"tag inside the words", R"(eins \Pau=100\zwei)", 0, 5, 14},
        {"the second alternative", "eins | zwei", 1, 0, 7},
        {"beyond the shown text", "eins", 0, 4, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ActorRig rig;
        rig.showAtOnce();
        std::vector<std::tuple<QString, int, int>> words;
        QStringList ended;
        QObject::connect(&rig.actor, &CharacterActor::wordSpoken, &rig.actor,
                         [&](const QString& t, int p, int n) { words.emplace_back(t, p, n); });
        QObject::connect(&rig.actor, &CharacterActor::speechEnded, &rig.actor,
                         [&](const QString& t) { ended.append(t); });
        rig.random.values = {k.pick};
        rig.actor.enqueue(CharacterRequest::speak(k.text, {}));
        rig.clock.advance(100);
        ASSERT_EQ(rig.voice.texts().size(), 1);
        rig.say(k.voicePosition, 4);
        if (k.expected) {
            ASSERT_EQ(words.size(), 1u);
            EXPECT_EQ(words[0], std::make_tuple(k.text, *k.expected, 4));
        } else {
            EXPECT_TRUE(words.empty());
        }
        emit rig.voice.finished();
        // speechEnded carries the text as requested, not the chosen piece.
        EXPECT_EQ(ended, QStringList{k.text});
        rig.say(k.voicePosition, 4);
        // A word arriving after the end is not reported.
        EXPECT_LE(words.size(), 1u) << "no words after the end";
    }
}
