#pragma once

#include "character/acs/acs_file.h"
#include "character/core/engine_clock.h"

#include <functional>

class RandomSource;

// Plays one animation of a character frame by frame: each frame for its duration (one
// single-shot callback per frame, nothing in between), random branches, exit branches
// when ended early, and the return animation. Owned by the character's actor.
class AnimationPlayer
{
public:
    // Shows a frame (and starts its sound): the animation and the frame index in it.
    using FrameHandler = std::function<void(const acs::Animation& animation, int frame)>;
    // The animation, with its return animation, has come to rest.
    using FinishedHandler = std::function<void()>;

    AnimationPlayer(const acs::Character& character, EngineClock& clock, RandomSource& random);

    void setFrameHandler(FrameHandler handler) { m_onFrame = std::move(handler); }
    void setFinishedHandler(FinishedHandler handler) { m_onFinished = std::move(handler); }

    // Starts animation from its first frame, branching freely; what was playing is
    // dropped without ending.
    void play(const acs::Animation& animation);
    // Ends early as the animation asks: exit branches, the return animation, or at once.
    // The finished handler follows (possibly right away).
    void finish();
    // Drops the animation at once: no more frames, no finished handler.
    void cancel();

    // An animation that leaves by exit branches and played to its end rests in its last
    // pose; the way back (its exit branches from there) is played before whatever comes
    // next, as startExit() does.
    struct RestingPose {
        const acs::Animation* animation = nullptr;
        int frame = -1;
        explicit operator bool() const { return animation != nullptr; }
    };
    RestingPose restingPose() const { return m_resting; }
    void forgetRestingPose() { m_resting = {}; }
    // Plays the exit branches from the resting pose; the finished handler follows.
    void startExit(RestingPose pose);
    // While set, random branches are not taken, so a looping animation plays through
    // to its end (used while requests are waiting).
    void setStraight(bool straight) { m_straight = straight; }

    bool isPlaying() const { return m_animation != nullptr; }
    bool isEnding() const { return m_exiting || m_inReturn; }
    const acs::Animation* animation() const { return m_animation; }

private:
    void enterFrame(int index);
    void advance();
    int nextFrame(int index);
    void reachedEnd();
    void done();

    const acs::Character& m_character;
    RandomSource& m_random;
    OneShot m_timer;
    FrameHandler m_onFrame;
    FinishedHandler m_onFinished;

    const acs::Animation* m_animation = nullptr;
    int m_frame = -1;
    bool m_exiting = false;
    bool m_inReturn = false;
    bool m_straight = false;
    int m_exitSteps = 0;
    RestingPose m_resting;
};
