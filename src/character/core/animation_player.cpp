/*
 * Steps an ACS animation frame by frame on one single-shot timer: enterFrame shows a frame and
 * arms the timer for its duration, the timer calls advance, and nextFrame picks the next index
 * through random branches, exit branches while m_exiting, or plain succession. Running past the
 * last frame goes through reachedEnd, which may record a resting pose or switch into the return
 * animation; done clears the state and calls the finished handler. The flags m_exiting, m_inReturn
 * and m_straight decide which way nextFrame and finish go.
 */
#include "character/core/animation_player.h"

#include "character/core/random_source.h"

namespace {

// A chain of zero-length routing frames longer than this is a loop in a damaged file.
constexpr int kMaxRoutingSteps = 1000;

// Such frames are never shown or timed; they only pass control on through their branches.
bool isRoutingOnly(const acs::Frame& frame)
{
    return frame.duration == 0;
}

}  // namespace

AnimationPlayer::AnimationPlayer(const acs::Character& character, EngineClock& clock, RandomSource& random)
    : m_character(character), m_random(random), m_timer(clock)
{
}

void AnimationPlayer::play(const acs::Animation& animation)
{
    m_timer.cancel();
    m_resting = {};
    m_animation = &animation;
    m_frame = -1;
    m_exiting = false;
    m_inReturn = false;
    m_straight = false;
    m_exitSteps = 0;
    enterFrame(0);
}

void AnimationPlayer::startExit(RestingPose pose)
{
    m_timer.cancel();
    m_resting = {};
    if (!pose) {
        if (m_onFinished)
            m_onFinished();
        return;
    }
    m_animation = pose.animation;
    // The resting frame itself is not shown again: advance moves straight to its exit successor.
    m_frame = pose.frame;
    m_exiting = true;
    m_inReturn = false;
    m_straight = true;
    m_exitSteps = 0;
    advance();
}

void AnimationPlayer::cancel()
{
    m_timer.cancel();
    m_animation = nullptr;
    m_frame = -1;
    m_exiting = false;
    m_inReturn = false;
}

void AnimationPlayer::finish()
{
    if (!m_animation || m_exiting)
        return;
    if (m_inReturn) {
        // Return animations are short: let this one run out without detours.
        m_straight = true;
        return;
    }
    switch (m_animation->transition) {
    case acs::Transition::ExitBranches:
        m_exiting = true;
        m_timer.cancel();
        advance();
        break;
    case acs::Transition::ReturnAnimation:
        m_timer.cancel();
        reachedEnd();
        break;
    case acs::Transition::None:
        done();
        break;
    }
}

void AnimationPlayer::enterFrame(int index)
{
    // Zero-length frames only route; follow them to a frame that is shown.
    for (int steps = 0; m_animation && index >= 0 && index < int(m_animation->frames.size()); ++steps) {
        const acs::Frame& frame = m_animation->frames[std::size_t(index)];
        if (!isRoutingOnly(frame)) {
            m_frame = index;
            if (m_onFrame)
                m_onFrame(*m_animation, index);
            // The handler may have replaced or dropped the animation.
            if (m_animation && m_frame == index)
                m_timer.start(frame.duration * 10, [this] { advance(); });
            return;
        }
        if (steps >= kMaxRoutingSteps)
            break;
        index = nextFrame(index);
    }
    if (m_animation)
        reachedEnd();
}

void AnimationPlayer::advance()
{
    if (!m_animation)
        return;
    // Caps an exit walk at 4 × frames + 4 advances; a 6-frame animation may take 28 steps before
    // it is forced to end.
    if (m_exiting && ++m_exitSteps > 4 * int(m_animation->frames.size()) + 4) {
        reachedEnd();  // an exit chain that never leaves the animation
        return;
    }
    enterFrame(nextFrame(m_frame < 0 ? 0 : m_frame));
}

int AnimationPlayer::nextFrame(int index)
{
    const acs::Frame& frame = m_animation->frames[std::size_t(index)];
    if (m_exiting) {
        if (frame.exitBranch >= 0)
            return frame.exitBranch;
        return index + 1;
    }
    if (!m_straight && !frame.branches.empty()) {
        const int r = m_random.below(100);
        int sum = 0;
        for (const acs::Branch& branch : frame.branches) {
            // Probabilities add up along the list: with branches of 30 and 20, r below 30 takes
            // the first, 30 to 49 the second, and anything higher falls through to index + 1.
            sum += branch.probability;
            if (sum > r)
                return branch.frame;
        }
    }
    return index + 1;
}

void AnimationPlayer::reachedEnd()
{
    m_timer.cancel();
    // Only an ExitBranches animation that reached its end on its own leaves a resting pose; one
    // ended through its exit branches does not.
    if (!m_exiting && !m_inReturn && m_animation->transition == acs::Transition::ExitBranches && m_frame >= 0)
        m_resting = {m_animation, m_frame};
    if (!m_inReturn && m_animation->transition == acs::Transition::ReturnAnimation
        && !m_animation->returnAnimation.empty()) {
        const acs::Animation* back = m_character.findAnimation(m_animation->returnAnimation);
        // A return animation naming itself would loop forever, so it is treated as absent and the
        // animation just ends.
        if (back && back != m_animation) {
            m_animation = back;
            m_inReturn = true;
            m_exiting = false;
            enterFrame(0);
            return;
        }
    }
    done();
}

void AnimationPlayer::done()
{
    m_timer.cancel();
    m_animation = nullptr;
    m_exiting = false;
    m_inReturn = false;
    if (m_onFinished)
        m_onFinished();
}
