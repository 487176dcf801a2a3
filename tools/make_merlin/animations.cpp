/*
 * Builds the frame plans for every animation of one character and the list of states that use
 * them. Poses are made by editing copies of a rest pose. A Seq turns them into frames, each
 * tweened toward its target with an ease curve, with durations scaled by tempo, and it also
 * records sounds, mouth frames, loops and a way out. plain and exiting then turn a Seq into an
 * AnimationPlan by filling each frame's exit branch. merlinStates names, in upper case, the
 * animations each state uses.
 */
#include "animations.h"

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The poses below are timed on a quick sketch; this sets the pace of the whole character.
int tempo(int duration)
{
    // Scales every duration by 1.5, rounding halves up with integer arithmetic: 6 becomes (18 + 1)
    // / 2 = 9, 5 becomes 16 / 2 = 8, and 0 stays 0.
    return (duration * 3 + 1) / 2;
}

double ease(double t)
{
    // A smooth step: 0 maps to 0 and 1 to 1, the curve is flat at both ends, and 0.5 maps to 0.5.
    // For example, 0.25 gives 0.0625 * 2.5 = 0.15625.
    return t * t * (3 - 2 * t);
}

// A run of frames built by tweening from pose to pose.
class Seq
{
public:
    // The current pose starts at the given pose, but no frame is added for it.
    explicit Seq(const Pose& start) : m_pose(start) {}

    // Adds steps frames. Frame i lies at ease(i / steps) of the way from the current pose to the
    // target, so the last frame is the target itself and none repeats the start. For example,
    // to(t, 2, 6) adds a frame half way (ease(0.5) = 0.5) and one at t, each lasting tempo(6) = 9.
    // With 0 steps no frame is added, but the current pose still becomes the target.
    Seq& to(const Pose& target, int steps, int duration)
    {
        for (int i = 1; i <= steps; ++i)
            add(lerp(m_pose, target, ease(double(i) / steps)), duration);
        m_pose = target;
        return *this;
    }
    Seq& at(const Pose& pose, int duration)
    {
        // Setting the current pose first makes a following to() tween from this pose, not from the
        // one before.
        m_pose = pose;
        add(pose, duration);
        return *this;
    }
    Seq& hold(int duration) { return at(m_pose, duration); }
    Seq& mouths()
    {
        // Marks the last frame added, so it needs at least one frame before it; sound() works the
        // same way.
        frames.back().mouths = true;
        return *this;
    }
    Seq& sound(SoundId id)
    {
        frames.back().sound = id;
        return *this;
    }
    // A blank frame's duration is stored as given, without tempo, and the current pose is left as
    // it was.
    Seq& blank(int duration)
    {
        FramePlan f;
        f.blank = true;
        f.duration = duration;
        frames.push_back(f);
        return *this;
    }
    // Frames added from here on form a loop; while exiting they fall back to the frame before it.
    Seq& loopStart()
    {
        loopFrom = int(frames.size());
        return *this;
    }
    Seq& loopBack(int percent)
    {
        // Adds a branch from the last frame back to the index saved by loopStart, taken with the
        // given percentage. It must come after loopStart, since loopFrom is -1 until then.
        frames.back().branches.push_back({std::uint16_t(loopFrom), std::uint16_t(percent)});
        return *this;
    }
    Seq& branch(int frame, int percent)
    {
        // Branches to an absolute frame index, counted from the first frame of this Seq.
        frames.back().branches.push_back({std::uint16_t(frame), std::uint16_t(percent)});
        return *this;
    }
    // Frames added from here on lead out of the loop; cut short inside the loop, the
    // animation takes this way out instead of playing itself backwards.
    Seq& wayOut()
    {
        outFrom = int(frames.size());
        return *this;
    }
    int size() const { return int(frames.size()); }
    const Pose& pose() const { return m_pose; }

    // frames is public so builders can set a sound or mouth flag on a chosen frame by index, such
    // as frames[3].
    std::vector<FramePlan> frames;
    int loopFrom = -1;
    int outFrom = -1;

private:
    void add(const Pose& pose, int duration)
    {
        FramePlan f;
        f.pose = pose;
        // Every posed frame passes through tempo; only blank frames escape it.
        f.duration = tempo(duration);
        frames.push_back(f);
    }
    Pose m_pose;
};

// Plays forward to a resting pose; cut short (or when the next animation starts) it walks
// back frame by frame to the start, then to a routing frame that ends it.
AnimationPlan exiting(const std::string& name, const Seq& s)
{
    AnimationPlan a {name, acs::Transition::ExitBranches, {}, s.frames};
    // routing is the index the appended routing frame will get, the first past all frames of the
    // Seq.
    const int routing = int(a.frames.size());
    for (int i = 0; i < routing; ++i) {
        FramePlan& f = a.frames[i];
        // A frame whose exit is already set (not kAutoExit) is left alone.
        if (f.exit != kAutoExit)
            continue;
        // Frames of the way out play through with no exit branch, so cutting them short still
        // finishes the wake-up. This is checked before the loop rule, so a way out after the loop
        // is not sent back into it.
        if (s.outFrom >= 0 && i >= s.outFrom) {
            f.exit = acs::kNoExitBranch;
            continue;
        }
        int back = i - 1;
        // Frames inside the loop exit to the way out if there is one, and otherwise to the frame
        // just before the loop. Outside the loop each frame exits to the one before it, and frame
        // 0 exits to the routing frame. For example, Thinking has loopFrom 7 and no way out:
        // frames 7 to 12 exit to 6, frames 1 to 6 exit to i - 1, and frame 0 exits to the routing
        // frame.
        if (s.loopFrom >= 0 && i >= s.loopFrom)
            back = s.outFrom >= 0 ? s.outFrom : s.loopFrom - 1;
        f.exit = back < 0 ? routing : back;
    }
    // The routing frame is blank with duration 0 and ends the animation. It also follows the last
    // loop frame, so a loop whose back branch is not taken ends here.
    FramePlan r;
    r.blank = true;
    r.duration = 0;
    r.exit = acs::kNoExitBranchFinal;
    a.frames.push_back(r);
    return a;
}

// Plays through; ends where the next animation (or its return animation) can start.
AnimationPlan plain(const std::string& name, const Seq& s, acs::Transition transition = acs::Transition::None,
                    const std::string& returnAnimation = {})
{
    AnimationPlan a {name, transition, returnAnimation, s.frames};
    // Every unset exit becomes "no exit branch", and the last frame is marked final. This needs at
    // least one frame. The transition and return animation name are passed through unchanged.
    for (FramePlan& f : a.frames)
        if (f.exit == kAutoExit)
            f.exit = acs::kNoExitBranch;
    a.frames.back().exit = acs::kNoExitBranchFinal;
    return a;
}

using Edit = std::function<void(Pose&)>;

Pose with(const Pose& base, const Edit& edit)
{
    // Works on a copy, so the base pose is never changed and several poses can derive from one.
    Pose p = base;
    edit(p);
    return p;
}

} // namespace

std::vector<AnimationPlan> merlinAnimations()
{
    using acs::Transition;
    std::vector<AnimationPlan> out;
    const Pose R;  // the rest pose
    // P always starts from the rest pose. Poses that should build on a previous one use with() on
    // that pose instead.
    auto P = [&R](const Edit& e) { return with(R, e); };

    // ---- rest, blink, show, hide ------------------------------------------------------
    out.push_back(plain("RestPose", Seq(R).at(R, 10).mouths()));

    out.push_back(plain("Blink", Seq(R)
                                     .at(P([](Pose& p) { p.lids = 0.55; }), 5)
                                     .at(P([](Pose& p) { p.lids = 1; }), 8)
                                     .at(P([](Pose& p) { p.lids = 0.55; }), 5)
                                     .at(R, 5)));

    {
        Seq s(R);
        for (int i = 0; i < 4; ++i)
            s.at(P([i](Pose& p) {
                     p.figure = 0;
                     p.sparkle = 0.4 + 0.2 * i;
                     p.sparklePhase = i * 0.6;
                     p.ring = 0.5 + 0.15 * i;
                 }),
                 6);
        // The appear sound goes on the first of the four sparkle frames, before the figure grows.
        s.frames.front().sound = SoundAppear;
        // The scale overshoots to 1.12 and settles back through 0.96 to 1.0. The first four scale
        // frames take 5 and the last three 7.
        const double scales[] = {0.15, 0.4, 0.7, 1.0, 1.12, 0.96, 1.0};
        for (int i = 0; i < 7; ++i)
            s.at(P([&, i](Pose& p) {
                     p.scaleX = scales[i];
                     p.scaleY = scales[i];
                     p.sparkle = std::max(0.0, 1.0 - i * 0.16);
                     p.sparklePhase = 2.4 + i * 0.6;
                     p.ring = std::max(0.0, 1.1 - i * 0.2);
                     // happyEyes is true only for i = 4 and 5, during the overshoot.
                     p.happyEyes = i >= 4 && i <= 5;
                     p.smile = 1;
                 }),
                 i < 4 ? 5 : 7);
        s.at(R, 10);
        out.push_back(plain("Show", s));
    }
    {
        Seq s(R);
        s.at(P([](Pose& p) { p.right = {40, 120, HandGrip}; p.staffTilt = -5; p.staffGlow = 0.6; p.happyEyes = 1; p.smile = 1; }), 8)
            .sound(SoundVanish);
        const double scales[] = {1.0, 0.85, 0.6, 0.35, 0.15};
        for (int i = 0; i < 5; ++i)
            s.at(P([&, i](Pose& p) {
                     p.right = {40, 120, HandGrip};
                     p.staffTilt = -5;
                     p.staffGlow = 1;
                     p.happyEyes = 1;
                     p.smile = 1;
                     // Multiplying by cos(i * pi / 2.5) spins the figure while it shrinks. For i =
                     // 0 to 4 the cosine is about 1, 0.31, -0.81, -0.81 and 0.31, so scaleX turns
                     // negative (mirrored) on the middle frames, e.g. 0.6 * -0.81 = -0.49.
                     p.scaleX = scales[i] * std::cos(i * kPi / 2.5);
                     p.scaleY = scales[i];
                     p.sparkle = 0.5 + 0.12 * i;
                     p.sparklePhase = i * 0.7;
                     p.ring = 0.4 + 0.15 * i;
                 }),
                 5);
        for (int i = 0; i < 3; ++i)
            s.at(P([i](Pose& p) {
                     p.figure = 0;
                     p.sparkle = 1.0 - 0.3 * i;
                     p.sparklePhase = 3.5 + i * 0.7;
                     p.ring = 1.2 - 0.35 * i;
                 }),
                 6);
        // The closing blank frame lasts 10 as given, not 15, because blank skips tempo.
        s.blank(10);
        out.push_back(plain("Hide", s));
    }

    // ---- greetings and gestures of mood ------------------------------------------------
    const Pose tipHat = P([](Pose& p) { p.left = {120, 193, HandFist}; p.smile = 1; p.brow = 0.4; });
    // Each pose in this chain is built from the one before, so the edits add up: bow keeps the
    // lifted hat and the fist of tipHat.
    const Pose lifted = with(tipHat, [](Pose& p) { p.hatLift = 5; p.left = {128, 200, HandFist}; p.happyEyes = 1; });
    const Pose bow = with(lifted, [](Pose& p) { p.headDy = 3; p.headTilt = -4; p.y = 2; p.scaleY = 0.97; p.hatSway = -3; });
    const Pose hello = P([](Pose& p) { p.left = {115, 160, HandPalm}; p.smile = 1; p.brow = 0.5; p.headTilt = -3; });
    // The bow is tweened in and out again, and the animation comes to rest on hello, where it can
    // speak.
    out.push_back(exiting("Greet", Seq(R).to(tipHat, 3, 6).to(lifted, 2, 6).to(bow, 3, 8).hold(20).to(lifted, 2, 7).to(tipHat, 2, 6).to(hello, 3, 7).hold(10).mouths()));

    {
        const Pose up = P([](Pose& p) { p.left = {118, 165, HandPalm}; p.smile = 1; p.brow = 0.4; });
        const Pose a = with(up, [](Pose& p) { p.left.fore = 140; p.hatSway = -1.5; p.headTilt = -2; });
        const Pose b = with(up, [](Pose& p) { p.left.fore = 188; p.hatSway = 1.5; p.headTilt = 2; });
        Seq s(R);
        // Alternating between a and b three times swings the forearm while the hat and head sway
        // against it.
        s.to(up, 3, 6).to(a, 2, 5).to(b, 2, 5).to(a, 2, 5).to(b, 2, 5).to(a, 2, 5).to(b, 2, 5).to(up, 1, 5).hold(10).mouths();
        out.push_back(exiting("Wave", s));
    }
    {
        const Pose e = P([](Pose& p) {
            p.left = {42, 95, HandPalm};
            p.right = {34, 62, HandGrip};
            p.staffTilt = 12;
            p.brow = 0.6;
            p.smile = 0.8;
            p.headTilt = -3;
        });
        out.push_back(exiting("Explain", Seq(R).to(e, 4, 6).hold(12).mouths()));
    }
    {
        const Pose t = P([](Pose& p) { p.left = {-5, -156, HandFist}; p.eyeX = 0.9; p.eyeY = -0.9; p.brow = 0.5; p.smile = 0; p.headTilt = 4; });
        out.push_back(exiting("Think", Seq(R).to(t, 4, 7).hold(30).mouths()));
        const Pose t1 = with(t, [](Pose& p) { p.symbol = SymbolThought; p.symbolT = 1; });
        const Pose t2 = with(t1, [](Pose& p) { p.eyeX = 0.3; p.eyeY = -1; p.left.fore = -150; p.headTilt = 2; });
        Seq s(R);
        // The loop starts after the 4 + 3 tween frames, at index 7: hold, two frames to t2, hold,
        // two frames back to t1 (indices 7 to 12). The last frame always branches back to 7. When
        // cut short, the loop frames exit to frame 6, the end of the tween into t1.
        s.to(t, 4, 7).to(t1, 3, 6).loopStart().hold(40).to(t2, 2, 10).hold(40).to(t1, 2, 10).loopBack(100);
        out.push_back(exiting("Thinking", s));
    }
    {
        const Pose up = P([](Pose& p) { p.happyEyes = 1; p.smile = 1; p.y = -3; p.left = {30, -20, HandOpen}; p.headTilt = 4; p.hatSway = 2; });
        const Pose down = with(up, [](Pose& p) { p.y = 0; p.hatSway = -2; p.scaleY = 0.98; });
        const Pose glad = with(up, [](Pose& p) { p.y = 0; p.hatSway = 0; p.happyEyes = 0; p.brow = 0.4; });
        out.push_back(exiting("Pleased", Seq(R).to(down, 2, 6).to(up, 2, 5).to(down, 2, 5).to(glad, 2, 6).hold(12).mouths()));
    }
    {
        const Pose s1 = P([](Pose& p) {
            p.eyeSize = 1.3; p.brow = 1; p.mouth = 7; p.y = -4; p.hatSway = 3;
            p.left = {45, 70, HandOpen}; p.right = {30, 20, HandGrip}; p.staffTilt = 6;
            p.symbol = SymbolExclaim; p.symbolT = 1;
        });
        const Pose s2 = with(s1, [](Pose& p) { p.y = 0; p.hatSway = 0; p.mouth = 0; p.smile = -0.2; p.symbolT = 0.8; });
        out.push_back(exiting("Surprised", Seq(R).to(s1, 2, 5).hold(15).to(s2, 3, 6).hold(10).mouths()));
    }
    {
        const Pose sad = P([](Pose& p) {
            p.browSad = 1; p.smile = -0.9; p.eyeY = 0.8; p.lids = 0.3; p.headTilt = 7; p.headDy = 2;
            p.scaleY = 0.97; p.hatSway = -4; p.left = {8, -40, HandOpen};
        });
        out.push_back(exiting("Sad", Seq(R).to(sad, 5, 8).hold(20).mouths()));
    }
    {
        const Pose nod = P([](Pose& p) { p.headDy = 3; p.headTilt = -2; p.lids = 0.35; p.smile = 0.9; p.hatSway = -2; });
        out.push_back(plain("Acknowledge", Seq(R).to(nod, 2, 6).to(R, 2, 6).to(nod, 2, 6).to(R, 2, 6)));
    }
    {
        const Pose hand = P([](Pose& p) { p.left = {52, 112, HandPalm}; p.brow = -0.5; p.smile = -0.3; });
        const Pose l = with(hand, [](Pose& p) { p.headTurn = -0.6; p.eyeX = -0.8; p.hatSway = 2; });
        const Pose r = with(hand, [](Pose& p) { p.headTurn = 0.6; p.eyeX = 0.8; p.hatSway = -2; });
        out.push_back(exiting("Decline", Seq(R).to(hand, 3, 6).to(l, 2, 5).to(r, 2, 5).to(l, 2, 5).to(r, 2, 5).to(hand, 1, 5).hold(10).mouths()));
    }
    {
        const Pose alert = P([](Pose& p) { p.eyeSize = 1.15; p.brow = 0.8; p.y = -2; p.scaleY = 1.02; p.smile = 0.3; p.right = {30, 10, HandGrip}; });
        out.push_back(exiting("Alert", Seq(R).to(alert, 3, 5).hold(10).mouths()));
    }
    {
        const Pose raise = P([](Pose& p) {
            p.right = {50, 135, HandGrip}; p.staffTilt = -6; p.staffGlow = 0.7;
            p.left = {40, 95, HandPalm}; p.brow = 0.7; p.smile = 1;
        });
        out.push_back(exiting("Announce", Seq(R).to(raise, 4, 6).hold(12).mouths()));
    }
    {
        const Pose q = P([](Pose& p) {
            p.left = {120, 193, HandOpen}; p.headTilt = -8; p.eyeX = -0.4; p.eyeY = -0.8; p.browSad = 0.6;
            p.smile = -0.2; p.symbol = SymbolQuestion; p.symbolT = 1;
        });
        const Pose scratch = with(q, [](Pose& p) { p.left.fore = 205; });
        Seq s(R);
        s.to(q, 4, 6).to(scratch, 1, 6).to(q, 1, 6).to(scratch, 1, 6).to(q, 1, 6).hold(20).mouths();
        out.push_back(exiting("Confused", s));
    }
    {
        const Pose shrug = P([](Pose& p) {
            p.left = {45, 100, HandPalm}; p.right = {40, 70, HandGrip}; p.staffTilt = 14;
            p.browSad = 0.7; p.smile = -0.2; p.headTilt = 6; p.eyeX = 0.5; p.y = -1;
            p.symbol = SymbolQuestion; p.symbolT = 0.7;
        });
        out.push_back(exiting("Uncertain", Seq(R).to(shrug, 4, 6).hold(15).mouths()));
    }
    const Pose ear = P([](Pose& p) { p.left = {60, 193, HandOpen}; p.headTilt = -8; p.eyeX = -0.7; p.brow = 0.5; p.smile = 0.2; });
    {
        const Pose dr = with(ear, [](Pose& p) { p.browSad = 0.6; p.smile = -0.3; p.symbol = SymbolQuestion; p.symbolT = 1; });
        out.push_back(exiting("DontRecognize", Seq(R).to(ear, 4, 6).to(dr, 2, 6).hold(15).mouths()));
    }
    {
        const Pose surpriseHappy = P([](Pose& p) {
            p.left = {140, 172, HandOpen}; p.right = {50, 135, HandGrip}; p.staffTilt = -6; p.staffGlow = 1;
            p.happyEyes = 1; p.smile = 1; p.mouth = 3; p.y = -3; p.hatSway = 2;
        });
        Seq s(R);
        s.to(surpriseHappy, 3, 5);
        for (int i = 0; i < 5; ++i)
            s.at(with(surpriseHappy, [i](Pose& p) {
                     p.burst = 0.2 + 0.2 * i; p.sparkle = 1; p.sparklePhase = i * 0.8;
                     p.y = (i % 2) ? -3 : 0; p.hatSway = (i % 2) ? 2 : -2;
                 }),
                 6);
        // Index 3 is the first burst frame, since the three-step tween into surpriseHappy fills
        // indices 0 to 2.
        s.frames[3].sound = SoundMagic;
        // Comes to rest arms up, glowing, ready to say "well done".
        s.to(with(surpriseHappy, [](Pose& p) { p.mouth = 0; p.happyEyes = 0; p.brow = 0.6; p.y = 0; p.hatSway = 0; p.staffGlow = 0.6; }), 2, 6)
            .hold(10)
            .mouths();
        out.push_back(exiting("Congratulate", s));
        const Pose cheer = P([](Pose& p) { p.left = {100, 150, HandOpen}; p.happyEyes = 1; p.smile = 1; p.symbol = SymbolHeart; p.symbolT = 1; });
        Seq s2(R);
        s2.to(cheer, 3, 6);
        for (int i = 0; i < 4; ++i)
            s2.at(with(cheer, [i](Pose& p) { p.y = (i % 2) ? 0 : -3; p.left.fore = (i % 2) ? 150 : 175; p.sparkle = 0.7; p.sparklePhase = i; }), 6);
        s2.to(with(cheer, [](Pose& p) { p.happyEyes = 0; p.brow = 0.4; p.symbolT = 0.8; }), 2, 6).hold(10).mouths();
        out.push_back(exiting("Congratulate_2", s2));
    }
    {
        const Pose idea = P([](Pose& p) {
            p.left = {150, 180, HandPoint}; p.brow = 0.8; p.smile = 1; p.eyeX = -0.3; p.eyeY = -0.6;
            p.symbol = SymbolBulb; p.symbolT = 1;
        });
        // The bulb is tweened in from a symbolT of 0 while the pose is reached, then grown to full
        // in a second tween.
        out.push_back(exiting("Suggest", Seq(R).to(with(idea, [](Pose& p) { p.symbolT = 0; }), 3, 6).to(idea, 3, 5).hold(15).mouths()));
    }

    // ---- get attention -------------------------------------------------------------------
    {
        const Pose hey = P([](Pose& p) {
            p.left = {125, 150, HandPalm}; p.right = {50, 120, HandGrip}; p.staffTilt = 8; p.brow = 0.9;
            p.smile = 1; p.mouth = 2; p.symbol = SymbolExclaim; p.symbolT = 1;
        });
        const Pose a = with(hey, [](Pose& p) { p.left.fore = 185; p.y = -3; p.hatSway = 2; });
        const Pose b = with(hey, [](Pose& p) { p.left.fore = 140; p.y = 0; p.hatSway = -2; });
        Seq s(R);
        s.to(hey, 3, 6).to(a, 1, 6).to(b, 1, 6).to(a, 1, 6).to(b, 1, 6).to(hey, 1, 6).hold(10).mouths();
        // GetAttention hands over to GetAttentionReturn instead of walking back.
        // GetAttentionContinued starts at hey, so it can follow without a jump, and the return
        // tweens from hey to rest.
        out.push_back(plain("GetAttention", s, Transition::ReturnAnimation, "GetAttentionReturn"));
        Seq c(hey);
        c.to(a, 1, 6).to(b, 1, 6).to(a, 1, 6).to(b, 1, 6).to(hey, 1, 6).hold(10).mouths();
        out.push_back(plain("GetAttentionContinued", c, Transition::ReturnAnimation, "GetAttentionReturn"));
        out.push_back(plain("GetAttentionReturn", Seq(hey).to(R, 4, 6)));
    }

    // ---- looking ------------------------------------------------------------------------
    struct Dir { const char* name; double turn, ex, ey, dy; };
    // Directions are the character's own: his right is the viewer's left.
    const Dir dirs[] = {
        {"Right", -0.8, -1, 0, 0},
        {"Left", 0.8, 1, 0, 0},
        {"Up", 0, 0, -1, -1},
        {"Down", 0, 0, 1, 1.5},
    };
    for (const Dir& d : dirs) {
        // The hat sways against the head turn: turning right (-0.8) gives a sway of 1.6.
        const Pose look = P([&d](Pose& p) { p.headTurn = d.turn; p.eyeX = d.ex; p.eyeY = d.ey; p.headDy = d.dy; p.hatSway = -d.turn * 2; });
        const std::string ret = std::string("Look") + d.name + "Return";
        out.push_back(plain(std::string("Look") + d.name, Seq(R).to(look, 3, 7), Transition::ReturnAnimation, ret));
        Seq b(look);
        // The blink starts and ends on the look pose, so the shared return animation can follow it
        // just as it follows the plain look.
        b.at(with(look, [](Pose& p) { p.lids = 0.55; }), 5)
            .at(with(look, [](Pose& p) { p.lids = 1; }), 8)
            .at(with(look, [](Pose& p) { p.lids = 0.55; }), 5)
            .at(look, 10);
        out.push_back(plain(std::string("Look") + d.name + "Blink", b, Transition::ReturnAnimation, ret));
        out.push_back(plain(ret, Seq(look).to(R, 3, 7)));
    }

    // ---- gestures -----------------------------------------------------------------------
    {
        const Pose right = P([](Pose& p) { p.left = {85, 95, HandPoint}; p.headTurn = -0.6; p.eyeX = -1; p.brow = 0.4; p.smile = 0.8; p.lean = -2; });
        out.push_back(exiting("GestureRight", Seq(R).to(right, 4, 6).hold(15).mouths()));
        const Pose left = P([](Pose& p) { p.right = {35, 40, HandGrip}; p.staffTilt = 25; p.staffGlow = 0.5; p.headTurn = 0.6; p.eyeX = 1; p.brow = 0.4; p.smile = 0.8; p.lean = 2; });
        out.push_back(exiting("GestureLeft", Seq(R).to(left, 4, 6).hold(15).mouths()));
        const Pose up = P([](Pose& p) { p.left = {160, 175, HandPoint}; p.eyeY = -1; p.eyeX = -0.4; p.headDy = -1; p.brow = 0.6; p.smile = 0.8; });
        out.push_back(exiting("GestureUp", Seq(R).to(up, 4, 6).hold(15).mouths()));
        const Pose down = P([](Pose& p) { p.left = {62, 38, HandPoint}; p.eyeY = 1; p.eyeX = -0.7; p.headTurn = -0.3; p.headDy = 1.5; p.smile = 0.8; p.lean = -3; });
        out.push_back(exiting("GestureDown", Seq(R).to(down, 4, 6).hold(15).mouths()));
    }

    // ---- moving -------------------------------------------------------------------------
    {
        struct Move { const char* name; double lean, turn, ex, ey, motion, motionV; };
        const Move moves[] = {
            {"MoveRight", -10, -0.8, -1, 0, -1, 0},
            {"MoveLeft", 10, 0.8, 1, 0, 1, 0},
            {"MoveUp", 0, 0, 0, -1, 0, -1},
            {"MoveDown", 0, 0, 0, 1, 0, 1},
        };
        for (const Move& m : moves) {
            const Pose go = P([&m](Pose& p) {
                p.lean = m.lean; p.headTurn = m.turn; p.eyeX = m.ex; p.eyeY = m.ey; p.hatSway = -m.lean * 0.5;
                p.smile = 0.8; p.motion = m.motion; p.motionV = m.motionV;
                if (m.ey < 0) { p.left = {150, 175, HandOpen}; p.scaleY = 1.03; p.brow = 0.6; }
                if (m.ey > 0) { p.left = {70, 60, HandOpen}; p.right = {45, 40, HandGrip}; p.staffTilt = 10; p.scaleY = 0.97; p.hatSway = 3; }
                // The lean test comes last, so horizontal moves always get this left hand.
                // MoveRight (lean -10) puts it at {40, -30}, and MoveLeft at {40, 60}.
                if (m.lean != 0) { p.left = {40, m.lean < 0 ? -30.0 : 60.0, HandOpen}; }
            });
            // Both the Seq and its first frame sit half way between rest and the move, so the move
            // starts from a half-tilted body.
            Seq s(lerp(R, go, 0.5));
            s.at(lerp(R, go, 0.5), 8).to(go, 1, 8);
            for (int i = 0; i < 4; ++i)
                s.at(with(go, [&m, i](Pose& p) {
                         const double bob = (i % 2) ? -3 : 0;
                         p.y = bob + m.motionV * 2 * ((i % 2) ? 1 : -1);
                         p.step = (m.lean != 0) ? ((i % 2) ? 1 : -1) : 0;
                         p.hatSway += (i % 2) ? 2 : -2;
                         p.motion = m.motion * ((i % 2) ? 1.2 : 0.8);
                         p.motionV = m.motionV * ((i % 2) ? 1.2 : 0.8);
                     }),
                     8);
            // With no loop, each frame exits to the one before it and frame 0 to the routing
            // frame, so a cut-short move walks back to its start.
            out.push_back(exiting(m.name, s));
        }
    }

    // ---- reading and writing -------------------------------------------------------------
    const Pose bookClosed = P([](Pose& p) {
        p.staffInHand = 0; p.book = 1; p.bookOpen = 0; p.left = {15, 0, HandFist}; p.right = {15, 0, HandFist};
        p.eyeY = 0.8; p.smile = 0.7;
    });
    const Pose bookOpen = with(bookClosed, [](Pose& p) { p.bookOpen = 1; p.lids = 0.3; p.headDy = 1; p.eyeY = 1; });
    const Pose readL = with(bookOpen, [](Pose& p) { p.eyeX = -0.8; });
    const Pose readR = with(bookOpen, [](Pose& p) { p.eyeX = 0.8; });
    const Pose turn0 = with(bookOpen, [](Pose& p) { p.pageTurn = 0.05; p.eyeX = 0.5; });
    const Pose turn1 = with(bookOpen, [](Pose& p) { p.pageTurn = 0.95; p.eyeX = -0.5; });
    // These helpers append to whichever Seq they are given, so Read, Reading, Idle2_2 and the
    // writing animations share the same book moves. They capture the poses by reference, which
    // stay alive until merlinAnimations returns.
    auto conjure = [&](Seq& s) {
        s.to(P([](Pose& p) { p.right = {30, 60, HandGrip}; p.staffTilt = 10; p.staffGlow = 0.6; p.eyeY = 0.3; }), 3, 6);
        // The pop sound goes on the first burst frame, where the book appears.
        s.at(with(bookClosed, [](Pose& p) { p.burst = 0.3; }), 6).sound(SoundPop);
        s.at(with(bookClosed, [](Pose& p) { p.burst = 0.7; }), 6);
        s.at(bookClosed, 8).to(bookOpen, 2, 6);
    };
    auto readLine = [&](Seq& s) { s.at(readL, 12).to(readR, 3, 10).at(readL, 8); };
    auto pageTurn = [&](Seq& s) { s.at(turn0, 6).to(turn1, 3, 5).at(bookOpen, 8); };
    auto putAway = [&](Seq& s) {
        s.to(bookClosed, 2, 6);
        s.at(with(bookClosed, [](Pose& p) { p.burst = 0.5; }), 6).sound(SoundPop);
        s.at(P([](Pose& p) { p.right = {30, 60, HandGrip}; p.staffTilt = 10; p.burst = 0.9; }), 6);
        s.to(R, 3, 6);
    };
    {
        Seq s(R);
        conjure(s);
        readLine(s);
        s.at(bookOpen, 10).mouths();
        out.push_back(plain("Read", s, Transition::ReturnAnimation, "ReadReturn"));
        // ReadContinued starts at bookOpen, where Read ends, so it can follow without a jump and
        // leave through the same ReadReturn.
        Seq c(bookOpen);
        readLine(c);
        pageTurn(c);
        readLine(c);
        c.at(bookOpen, 10).mouths();
        out.push_back(plain("ReadContinued", c, Transition::ReturnAnimation, "ReadReturn"));
        Seq r(bookOpen);
        putAway(r);
        out.push_back(plain("ReadReturn", r));
        Seq l(R);
        conjure(l);
        // The loop covers two lines and a page turn. The loop's last frame branches back to the
        // first readL frame, and when cut short the loop frames exit to the end of the conjuring.
        l.loopStart();
        readLine(l);
        readLine(l);
        pageTurn(l);
        l.loopBack(100);
        out.push_back(exiting("Reading", l));
    }
    const Pose writing = with(bookOpen, [](Pose& p) { p.right = {12, -58, HandFist}; p.quill = 1; p.eyeX = 0.4; p.lids = 0.2; });
    auto scribble = [&](Seq& s) {
        for (int i = 0; i < 6; ++i)
            s.at(with(writing, [i](Pose& p) { p.quillPhase = i * 0.25; p.right.fore = -58 + i * 2.0; p.eyeX = 0.2 + i * 0.1; }), 6);
        s.at(writing, 8);
    };
    {
        Seq s(R);
        conjure(s);
        s.to(writing, 3, 6);
        scribble(s);
        s.hold(10).mouths();
        out.push_back(plain("Write", s, Transition::ReturnAnimation, "WriteReturn"));
        Seq c(writing);
        scribble(c);
        scribble(c);
        c.hold(10).mouths();
        out.push_back(plain("WriteContinued", c, Transition::ReturnAnimation, "WriteReturn"));
        Seq r(writing);
        r.to(bookOpen, 3, 6);
        putAway(r);
        out.push_back(plain("WriteReturn", r));
        Seq l(R);
        conjure(l);
        // The loop starts after the tween into writing, so repeats never conjure the book again.
        l.to(writing, 3, 6).loopStart();
        scribble(l);
        scribble(l);
        l.at(with(writing, [](Pose& p) { p.eyeX = -0.3; p.eyeY = 0.6; p.lids = 0; }), 20);
        l.loopBack(100);
        out.push_back(exiting("Writing", l));
    }

    // ---- searching, processing, magic -----------------------------------------------------
    {
        const Pose glass = P([](Pose& p) { p.left = {70, 150, HandFist}; p.glass = 1; p.eyeSize = 1.15; p.brow = 0.6; p.smile = 0.4; });
        const Pose gl = with(glass, [](Pose& p) { p.left = {80, 130, HandFist}; p.headTurn = -0.7; p.eyeX = -1; p.lean = -3; });
        const Pose gr = with(glass, [](Pose& p) { p.left = {55, 165, HandFist}; p.headTurn = 0.5; p.eyeX = 1; p.lean = 2; });
        const Pose gd = with(glass, [](Pose& p) { p.left = {40, 100, HandFist}; p.eyeY = 1; p.headDy = 2; });
        // The sweep starts and ends on glass, so Searching can loop it with no jump back to the
        // loop start.
        auto sweep = [&](Seq& s) { s.to(gl, 3, 7).hold(10).to(gr, 4, 7).hold(10).to(gd, 3, 7).hold(10).to(glass, 2, 7); };
        Seq s(R);
        s.to(glass, 3, 6);
        sweep(s);
        s.to(R, 3, 6);
        out.push_back(plain("Search", s));
        Seq l(R);
        l.to(glass, 3, 6).loopStart();
        sweep(l);
        l.loopBack(100);
        out.push_back(exiting("Searching", l));
    }
    {
        const Pose focus = P([](Pose& p) {
            p.right = {50, 135, HandGrip}; p.staffTilt = -6; p.staffGlow = 0.6; p.left = {70, 120, HandOpen};
            p.lids = 1; p.smile = 0.3; p.brow = -0.2;
        });
        auto swirl = [&](Seq& s, int n) {
            for (int i = 0; i < n; ++i)
                s.at(with(focus, [i](Pose& p) {
                         // The staff glow swings between 0 and 1 around 0.5, and the forearm
                         // swings around 120 by up to 15.
                         p.sparkle = 0.8; p.sparklePhase = i * 0.5; p.staffGlow = 0.5 + 0.5 * std::sin(i * 1.3);
                         p.left.fore = 120 + 15 * std::sin(i * 0.9); p.hatSway = 2 * std::sin(i * 0.7);
                     }),
                     7);
        };
        Seq s(R);
        s.to(focus, 3, 6);
        swirl(s, 12);
        // The first three frames are the tween into focus, so index 4 is the second swirl frame.
        s.frames[4].sound = SoundMagic;
        s.to(R, 3, 6);
        out.push_back(plain("Process", s));
        Seq l(R);
        l.to(focus, 3, 6).loopStart();
        swirl(l, 12);
        l.loopBack(100);
        out.push_back(exiting("Processing", l));
    }
    const Pose magicUp = P([](Pose& p) {
        p.right = {50, 135, HandGrip}; p.staffTilt = -6; p.staffGlow = 1; p.left = {100, 135, HandOpen};
        p.eyeX = 0.4; p.eyeY = -1; p.brow = 0.8; p.smile = 1;
    });
    {
        Seq s(R);
        s.to(with(magicUp, [](Pose& p) { p.staffGlow = 0; }), 4, 6);
        for (int i = 0; i < 3; ++i)
            s.at(with(magicUp, [i](Pose& p) { p.staffGlow = 0.4 + 0.3 * i; p.sparkle = 0.3 + 0.2 * i; p.sparklePhase = i; }), 6);
        // Same effect as mouths(): the last pulse frame can carry mouth shapes.
        s.frames.back().mouths = true;
        out.push_back(plain("DoMagic1", s));
        Seq m(magicUp);
        m.at(with(magicUp, [](Pose& p) { p.sparkle = 0.7; p.sparklePhase = 3; }), 5);
        for (int i = 0; i < 5; ++i)
            m.at(with(magicUp, [i](Pose& p) {
                     p.right = {52, 145, HandGrip}; p.staffTilt = 6; p.burst = 0.15 + 0.2 * i; p.sparkle = 1; p.sparklePhase = 3 + i * 0.7;
                     p.happyEyes = 1; p.mouth = 2;
                 }),
                 6);
        // Frame 0 is the lone sparkle frame, so index 1 is the first burst frame.
        m.frames[1].sound = SoundMagic;
        m.to(with(R, [](Pose& p) { p.smile = 1; }), 4, 6).hold(8).mouths();
        out.push_back(exiting("DoMagic2", m));
    }

    // ---- listening -------------------------------------------------------------------------
    {
        out.push_back(exiting("StartListening", Seq(R).to(ear, 4, 6).hold(10).mouths()));
        const Pose done = P([](Pose& p) { p.headDy = 2; p.lids = 0.4; p.smile = 0.9; });
        // StopListening starts from the ear pose that StartListening ends on.
        out.push_back(exiting("StopListening", Seq(ear).to(done, 4, 6).to(R, 2, 6).mouths()));
        for (int h = 1; h <= 4; ++h) {
            const Pose a = with(ear, [h](Pose& p) { p.headTilt = -6 - h; p.eyeX = -0.5 - 0.1 * h; });
            // Only Hearing_2 lowers the lids, to 0.3.
            const Pose b = with(ear, [h](Pose& p) { p.headTilt = -10; p.eyeX = -0.8; p.lids = h == 2 ? 0.3 : 0; p.brow = 0.3 + 0.1 * h; });
            const std::string name = "Hearing_" + std::to_string(h);
            if (h == 4) {
                // Hearing_4 plays once through to ear and ends, with no loop.
                out.push_back(plain(name, Seq(ear).to(b, 2, 6).to(ear, 2, 6)));
                continue;
            }
            // State animations should not branch forever: this one ends after a while.
            Seq s(ear);
            // The loop starts after one ear frame, so loop frames exit to frame 0. The back branch
            // is taken at 95%, so in about one run out of twenty playback reaches the routing
            // frame and the animation ends.
            s.at(ear, 5).loopStart().to(a, 2, 8).to(b, 2, 8).loopBack(95);
            out.push_back(exiting(name, s));
        }
    }

    // ---- idling ----------------------------------------------------------------------------
    {
        const Pose l = P([](Pose& p) { p.eyeX = -1; p.headTurn = -0.4; });
        const Pose r = P([](Pose& p) { p.eyeX = 1; p.headTurn = 0.4; });
        // Each hold of 80 lasts tempo(80) = 120, so this idle spends most of its time looking to
        // one side.
        out.push_back(plain("Idle1_1", Seq(R).to(l, 3, 6).hold(80).to(r, 4, 6).hold(80).to(R, 3, 6).hold(30).to(with(l, [](Pose& p) { p.eyeY = -0.8; p.headTurn = -0.2; }), 3, 6).hold(60).to(R, 3, 6)));
        const Pose up = P([](Pose& p) { p.eyeY = -1; p.eyeX = 0.3; p.headDy = -1; p.brow = 0.4; });
        Seq s(R);
        s.to(up, 3, 6).hold(20);
        for (int i = 0; i < 4; ++i)
            s.at(with(up, [i](Pose& p) { p.hatSway = (i % 2) ? -3 : 3; }), 8);
        s.to(up, 1, 8).hold(10).to(R, 3, 6);
        out.push_back(plain("Idle1_2", s));
        const Pose stroke1 = P([](Pose& p) { p.left = {-8, -150, HandOpen}; p.eyeY = 0.4; p.eyeX = -0.3; p.lids = 0.3; p.smile = 0.8; });
        const Pose stroke2 = with(stroke1, [](Pose& p) { p.left = {0, -120, HandOpen}; });
        out.push_back(plain("Idle1_3", Seq(R).to(stroke1, 4, 6).to(stroke2, 3, 7).to(stroke1, 3, 7).to(stroke2, 3, 7).hold(10).to(R, 4, 6)));
        const Pose gaze = P([](Pose& p) { p.eyeX = 1; p.eyeY = -1; p.headTurn = 0.5; p.smile = 0.9; p.brow = 0.3; });
        Seq g(R);
        g.to(gaze, 3, 6);
        for (int i = 0; i < 5; ++i)
            g.at(with(gaze, [i](Pose& p) { p.staffGlow = (i % 2) ? 0.3 : 0.8; p.sparklePhase = i * 0.8; }), 8);
        g.to(R, 3, 6);
        out.push_back(plain("Idle1_4", g));
        const Pose hum = P([](Pose& p) { p.lids = 1; p.smile = 1; p.symbol = SymbolNote; p.symbolT = 1; });
        Seq h(R);
        h.to(hum, 3, 6);
        for (int i = 0; i < 6; ++i)
            h.at(with(hum, [i](Pose& p) { p.headTilt = (i % 2) ? 4 : -4; p.hatSway = (i % 2) ? -2 : 2; p.mouth = (i % 3 == 1) ? 6 : 0; }), 12);
        h.to(R, 3, 6);
        out.push_back(plain("Idle1_5", h));
    }
    {
        const Pose stretch = P([](Pose& p) { p.left = {150, 185, HandFist}; p.lids = 0.8; p.mouth = 7; p.y = -2; p.scaleY = 1.03; p.brow = 0.5; p.headTilt = -3; });
        const Pose yawn = with(stretch, [](Pose& p) { p.lids = 1; p.headTilt = -6; });
        const Pose after = P([](Pose& p) { p.lids = 0.4; p.smile = 0.5; });
        out.push_back(plain("Idle2_1", Seq(R).to(stretch, 4, 8).to(yawn, 2, 10).hold(40).to(after, 4, 8).hold(20).to(R, 3, 8)));
        Seq b(R);
        conjure(b);
        readLine(b);
        readLine(b);
        pageTurn(b);
        readLine(b);
        putAway(b);
        // One plain animation of the full book cycle, from conjuring to putting it away.
        out.push_back(plain("Idle2_2", b));
    }
    {
        const Pose drowsy = P([](Pose& p) { p.lids = 0.6; p.headDy = 1; p.headTilt = 4; p.smile = 0.4; });
        const Pose asleep = P([](Pose& p) { p.lids = 1; p.headDy = 3; p.headTilt = 9; p.smile = 0.2; p.hatSway = -3; p.scaleY = 0.98; p.right = {26, 0, HandGrip}; p.staffTilt = 4; });
        const Pose z1 = with(asleep, [](Pose& p) { p.symbol = SymbolSleep; p.symbolT = 0.7; p.mouth = 6; p.scaleY = 0.985; });
        const Pose z2 = with(asleep, [](Pose& p) { p.symbol = SymbolSleep; p.symbolT = 1; p.headDy = 3.5; p.scaleY = 0.975; });
        const Pose startled = P([](Pose& p) { p.eyeSize = 1.2; p.brow = 0.9; p.smile = 0.2; p.y = -2; p.hatSway = 3; p.symbol = SymbolExclaim; p.symbolT = 0.7; });
        // The wake-up is marked as the way out. Loop frames cut short exit into the startled
        // frame, and the way-out frames themselves play through.
        auto wake = [&](Seq& s) { s.wayOut().at(startled, 10).to(with(R, [](Pose& p) { p.smile = 0.9; }), 3, 8).to(R, 1, 8); };
        Seq s(R);
        // Frames 0 to 12 doze off, and the loop (13 to 16) snores with a 90% back branch. The
        // wake-up starts at 17 and the routing frame is 22. Each pass that skips the branch plays
        // on into the wake-up.
        s.to(drowsy, 3, 10).hold(30).to(R, 2, 6).hold(20).to(drowsy, 3, 10).to(asleep, 3, 12).loopStart().to(z1, 2, 20).to(z2, 2, 20).loopBack(90);
        wake(s);
        out.push_back(exiting("Idle3_1", s));
        Seq d(R);
        d.to(asleep, 4, 10).loopStart().to(z1, 2, 20).to(z2, 2, 20).to(asleep, 1, 15).loopBack(85);
        wake(d);
        out.push_back(exiting("Idle3_2", d));
    }
    return out;
}

std::vector<acs::State> merlinStates()
{
    // Each state names its animations in upper case. Level 2 idling reuses Blink and three level 1
    // idles next to its own two.
    return {
        {"SHOWING", {"SHOW"}},
        {"HIDING", {"HIDE"}},
        {"SPEAKING", {"RESTPOSE"}},
        {"MOVINGLEFT", {"MOVELEFT"}},
        {"MOVINGRIGHT", {"MOVERIGHT"}},
        {"MOVINGUP", {"MOVEUP"}},
        {"MOVINGDOWN", {"MOVEDOWN"}},
        {"GESTURINGLEFT", {"GESTURELEFT"}},
        {"GESTURINGRIGHT", {"GESTURERIGHT"}},
        {"GESTURINGUP", {"GESTUREUP"}},
        {"GESTURINGDOWN", {"GESTUREDOWN"}},
        {"IDLINGLEVEL1", {"BLINK", "IDLE1_1", "IDLE1_2", "IDLE1_3", "IDLE1_4", "IDLE1_5"}},
        {"IDLINGLEVEL2", {"IDLE2_1", "IDLE2_2", "BLINK", "IDLE1_1", "IDLE1_3", "IDLE1_5"}},
        {"IDLINGLEVEL3", {"IDLE3_1", "IDLE3_2"}},
        {"LISTENING", {"ALERT"}},
        {"HEARING", {"HEARING_1", "HEARING_2", "HEARING_3", "HEARING_4"}},
    };
}
