#pragma once

#include "character/acs/acs_file.h"
#include "merlin_art.h"

#include <string>
#include <vector>

// Merlin's animations as pose sequences, before drawing and encoding.

inline constexpr int kAutoExit = -100;

struct FramePlan
{
    Pose pose;
    int duration = 10;  // 1/100 s
    int sound = -1;     // a SoundId, or -1
    std::vector<acs::Branch> branches;
    int exit = kAutoExit;  // kAutoExit: worked out from the animation's transition
    bool mouths = false;   // carries the seven mouth overlays
    bool blank = false;    // no images: a routing frame, or an empty moment
};

struct AnimationPlan
{
    std::string name;
    acs::Transition transition = acs::Transition::None;
    std::string returnAnimation;
    std::vector<FramePlan> frames;
};

enum SoundId { SoundAppear, SoundVanish, SoundMagic, SoundPop, SoundCount };

std::vector<AnimationPlan> merlinAnimations();
std::vector<acs::State> merlinStates();
