/*
 * Builds small in-memory acs characters for the engine's tests from short frame plans. animation
 * turns a list of FrameSpec values into an acs::Animation with its transition and return
 * animation. state pairs a state name with its animation names.
 */
#pragma once

#include "character/acs/acs_file.h"

#include <initializer_list>
#include <string>
#include <vector>

// Small in-memory characters for the engine's tests: animations are what matters, so
// frames carry no images unless a test draws them.
namespace testchar {

struct FrameSpec {
    // The default of 10 hundredths lasts 0.1 s.
    int duration = 10;  // 1/100 s
    int exit = -1;
    std::vector<acs::Branch> branches = {};
    bool mouths = false;
    int sound = acs::kNoSound;
};

// Each FrameSpec field is copied into the frame and narrowed to the file format's integer widths,
// so -1 for exit is stored as an int16_t.
inline acs::Animation animation(const std::string& name, std::initializer_list<FrameSpec> frames,
                                acs::Transition transition = acs::Transition::None,
                                const std::string& returnAnimation = {})
{
    acs::Animation a;
    a.name = name;
    a.transition = transition;
    a.returnAnimation = returnAnimation;
    for (const FrameSpec& plan : frames) {
        acs::Frame f;
        f.duration = std::uint16_t(plan.duration);
        f.exitBranch = std::int16_t(plan.exit);
        f.branches = plan.branches;
        f.sound = std::uint16_t(plan.sound);
        // A frame with mouths gets one overlay for each mouth type from 0 to kMouthTypeCount - 1;
        // the overlays carry no image data.
        if (plan.mouths) {
            for (int t = 0; t < acs::kMouthTypeCount; ++t) {
                acs::MouthOverlay o;
                o.type = acs::MouthType(t);
                f.overlays.push_back(o);
            }
        }
        a.frames.push_back(f);
    }
    return a;
}

inline acs::State state(const std::string& name, std::vector<std::string> animations)
{
    return {name, std::move(animations)};
}

}  // namespace testchar
