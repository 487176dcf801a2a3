/*
 * Tests AnimationPlayer against a fake clock and scripted random numbers. The cases cover frame
 * durations, random branches, exit branches after an early finish, return animations, zero-length
 * routing frames and finishing an animation with no transition. PlayerRig owns the character,
 * clock, random source and player, and logs each shown frame and the finish with the clock's time.
 * Each test compares that log as a whole. A duration unit is 10 ms: a duration of 10 shows a frame
 * for 100 ms.
 */
#include "character/core/animation_player.h"
#include "common/test_support.h"
#include "engine_fakes.h"
#include "test_character.h"

#include <gtest/gtest.h>

using testchar::animation;

namespace {

struct PlayerRig {
    acs::Character character;
    FakeEngineClock clock;
    ScriptedRandom random;
    // Declared after the three members it is given, so it is constructed after them, since members
    // are built in declaration order.
    AnimationPlayer player{character, clock, random};
    std::vector<std::string> log;  // "t=100 Wave:1", "t=300 done"

    PlayerRig()
    {
        // The reserve keeps the push_back in add from reallocating, which would leave earlier
        // returned references dangling; a ninth animation would break this.
        character.animations.reserve(8);  // add() hands out references into it
        player.setFrameHandler([this](const acs::Animation& a, int f) {
            log.push_back("t=" + std::to_string(clock.nowMs()) + " " + a.name + ":" + std::to_string(f));
        });
        player.setFinishedHandler([this] { log.push_back("t=" + std::to_string(clock.nowMs()) + " done"); });
    }
    const acs::Animation& add(acs::Animation a)
    {
        character.animations.push_back(std::move(a));
        return character.animations.back();
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(AnimationPlayer, ShowsEachFrameForItsDurationThenEnds)
{
    PlayerRig rig;
    const acs::Animation& wave = rig.add(animation("Wave", {{10}, {20}, {5}}));
    rig.player.play(wave);
    rig.clock.advance(1000);
    // Durations 10, 20 and 5 give frame changes at 100 and 300 and the end at 350.
    EXPECT_EQ(rig.log, (Log{"t=0 Wave:0", "t=100 Wave:1", "t=300 Wave:2", "t=350 done"}));
    EXPECT_FALSE(rig.player.isPlaying());
    EXPECT_EQ(rig.clock.pendingCount(), 0u) << "nothing may tick once the animation rests";
}

TEST(AnimationPlayer, RandomBranchesJumpByRunningSumOfPercentages)
{
    PlayerRig rig;
    // Frame 1 goes back to frame 0 with 30 %, to frame 2 with 20 %, else on to frame 2 anyway.
    const acs::Animation& loop = rig.add(animation("Loop", {{10}, {10, -1, {{0, 30}, {3, 20}}}, {10}, {10}}));
    rig.random.values = {29, 30, 49};  // 29 < 30: frame 0; 30 < 50: frame 3; then 49: frame 3
    rig.player.play(loop);
    rig.clock.advance(10'000);
    // The draws are compared with the running sums 30 and 50, so 29 goes to frame 0 and 30 goes to
    // frame 3. Frame 3 is the last frame and has no branch, so the third value is never drawn.
    EXPECT_EQ(rig.log, (Log{"t=0 Loop:0", "t=100 Loop:1", "t=200 Loop:0", "t=300 Loop:1", "t=400 Loop:3",
                            "t=500 done"}));
}

TEST(AnimationPlayer, StraightPlayIgnoresBranches)
{
    PlayerRig rig;
    const acs::Animation& loop = rig.add(animation("Loop", {{10}, {10, -1, {{0, 100}}}}));
    rig.player.play(loop);
    rig.clock.advance(350);
    // Turned on at 350 while frame 1 shows, it acts at that frame's end at 400. The 100 % branch
    // back to frame 0 is skipped, and with no frame after 1 the animation ends.
    rig.player.setStraight(true);
    rig.clock.advance(1000);
    EXPECT_EQ(rig.log.back(), "t=400 done");
}

TEST(AnimationPlayer, EndingEarlyFollowsExitBranches)
{
    PlayerRig rig;
    // 0 → 1 → 2 → back to 1 forever; exits: 2 → 1 → 3, 3 has none (−2) so on to 4, then the end.
    const acs::Animation& look = rig.add(animation(
        "Look", {{10}, {10, 3}, {10, 1, {{1, 100}}}, {10, -2}, {10, -1}}, acs::Transition::ExitBranches));
    rig.random.values = {0, 0, 0};
    rig.player.play(look);
    rig.clock.advance(250);  // on frame 2
    // The switch happens at once and not at frame 2's end, as frame 1 appears at 250. Each frame
    // on the exit path is still shown for its full duration, and the exit value of frame 4 ends
    // the animation after it is shown.
    rig.player.finish();
    rig.clock.advance(1000);
    EXPECT_EQ(rig.log, (Log{"t=0 Look:0", "t=100 Look:1", "t=200 Look:2", "t=250 Look:1", "t=350 Look:3",
                            "t=450 Look:4", "t=550 done"}));
}

TEST(AnimationPlayer, ExitChainThatLoopsStillEnds)
{
    PlayerRig rig;
    const acs::Animation& stuck = rig.add(animation("Stuck", {{10, 1}, {10, 0}}, acs::Transition::ExitBranches));
    rig.player.play(stuck);
    rig.player.finish();
    rig.clock.advance(60'000);
    // Only the ending is checked, since how many frames the loop shows before it is cut is not
    // fixed here.
    EXPECT_EQ(rig.log.back().substr(rig.log.back().size() - 4), "done");
}

TEST(AnimationPlayer, ReturnAnimationFollowsTheEndAndAnEarlyEnd)
{
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "cut short" : "played out");
        PlayerRig rig;
        const acs::Animation& attention = rig.add(
            animation("GetAttention", {{10}, {10}, {10}}, acs::Transition::ReturnAnimation, "GETATTENTIONRETURN"));
        rig.add(animation("GetAttentionReturn", {{10}}));
        rig.player.play(attention);
        if (early) {
            rig.clock.advance(50);
            rig.player.finish();
            rig.clock.advance(1000);
            // Finishing early switches to the return animation at once, at 50, without showing the
            // rest of GetAttention.
            EXPECT_EQ(rig.log, (Log{"t=0 GetAttention:0", "t=50 GetAttentionReturn:0", "t=150 done"}));
        } else {
            rig.clock.advance(1000);
            EXPECT_EQ(rig.log, (Log{"t=0 GetAttention:0", "t=100 GetAttention:1", "t=200 GetAttention:2",
                                    "t=300 GetAttentionReturn:0", "t=400 done"}));
        }
    }
}

TEST(AnimationPlayer, ZeroLengthFramesOnlyRoute)
{
    PlayerRig rig;
    // Frame 1 has no duration: it routes to 3 (100 %) and is never shown.
    const acs::Animation& a = rig.add(animation("Route", {{10}, {0, -1, {{3, 100}}}, {10}, {10}, {0}}));
    rig.player.play(a);
    rig.clock.advance(1000);
    // Frame 1 is never logged, and the zero-length last frame is not shown either, so the end
    // comes at 200, right after frame 3.
    EXPECT_EQ(rig.log, (Log{"t=0 Route:0", "t=100 Route:3", "t=200 done"}));

    PlayerRig loopRig;
    const acs::Animation& spin = loopRig.add(animation("Spin", {{0, -1, {{0, 100}}}}));
    loopRig.player.play(spin);
    // The only frame routes to itself with no duration. The player gives up at once, with no frame
    // shown and no time passed.
    EXPECT_EQ(loopRig.log, (Log{"t=0 done"})) << "a routing loop in a damaged file must not hang";
}

TEST(AnimationPlayer, AnimationWithoutTransitionEndsAtOnceWhenCut)
{
    PlayerRig rig;
    const acs::Animation& a = rig.add(animation("Plain", {{10}, {10}}));
    rig.player.play(a);
    rig.player.finish();
    // With no transition, finishing ends right after the first frame and at the same time.
    EXPECT_EQ(rig.log, (Log{"t=0 Plain:0", "t=0 done"}));
    EXPECT_EQ(rig.clock.pendingCount(), 0u);
}
