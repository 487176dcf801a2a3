// Checks the character file the build produces (chars/merlin.acs): complete standard
// set, sound states, lip sync on every speaking frame, frames that render with a hard
// dark outline, sane timing, exits that end, and bytes that every build reproduces.

#include "character/acs/acs_file.h"
#include "character/acs/acs_render.h"
#include "character/acs/acs_writer.h"
#include "character_builder.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace {

// Requires the build to have written the character file into the program directory.
const std::string kMerlinPath = LEXORAMA_PROGRAM_DIR "/chars/merlin.acs";

const acs::Character& merlin()
{
    // The file is loaded once and shared by all tests. A failed load is reported once with its
    // error text, and every later call throws, so each test fails instead of dereferencing null.
    static const std::unique_ptr<acs::Character> c = [] {
        std::string error;
        auto loaded = acs::readCharacterFile(kMerlinPath, &error);
        EXPECT_TRUE(loaded) << kMerlinPath << ": " << error;
        return loaded;
    }();
    if (!c)
        throw std::runtime_error("merlin.acs did not load");
    return *c;
}

int opaqueCount(const acs::RgbaImage& image)
{
    int n = 0;
    // Pixels are stored as four bytes each with alpha last, so the loop visits byte 3, 7, 11 and
    // so on.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        n += image.pixels[i] != 0;
    return n;
}

// Sizes of the 8-connected groups of opaque pixels.
std::vector<int> opaqueGroups(const acs::RgbaImage& image)
{
    // This is a flood fill with an explicit stack. A pixel is marked seen when it is pushed, so
    // each one is counted once. Alpha is the top byte of pixel(). Because neighbours include
    // diagonals, a 2×2 block touching one pixel at its corner forms a single group of 5.
    const int w = image.width, h = image.height;
    std::vector<char> seen(std::size_t(w) * h, 0);
    std::vector<int> sizes;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start] || !(image.pixel(start % w, start / w) >> 24))
            continue;
        int size = 0;
        std::vector<int> stack {start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++size;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % w + dx, y = at / w + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h || seen[y * w + x] || !(image.pixel(x, y) >> 24))
                        continue;
                    seen[y * w + x] = 1;
                    stack.push_back(y * w + x);
                }
        }
        sizes.push_back(size);
    }
    return sizes;
}

// Where the next frame goes when the animation is cut short; -1 means it ends.
int exitStep(const acs::Animation& a, int frame)
{
    // With 3 frames and no exit branch, frame 1 steps to 2, and frame 2 steps to 3, which is past
    // the end, so -1.
    const int exit = a.frames[frame].exitBranch;
    const int next = exit >= 0 ? exit : frame + 1;
    return next < int(a.frames.size()) ? next : -1;
}

} // namespace

TEST(Merlin, IdentityVoiceAndBalloon)
{
    const acs::Character& c = merlin();
    EXPECT_EQ(c.info.width, 128);
    EXPECT_EQ(c.info.height, 128);
    EXPECT_TRUE(c.info.flags & acs::kFlagStandardAnimationSet);
    // The localized name and the voice both use language id 0x0409.
    ASSERT_TRUE(c.localizedInfo(0x0409));
    EXPECT_EQ(c.localizedInfo(0x0409)->name, "Merlin");
    ASSERT_TRUE(c.info.voice);
    EXPECT_EQ(c.info.voice->langId, 0x0409);
    ASSERT_TRUE(c.info.balloon);
    EXPECT_GE(c.info.balloon->lines, 2);
    // Balloon font heights are stored negated, so -11 or lower means at least 11 pixels.
    EXPECT_LT(c.info.balloon->fontHeight, -10);  // readable: at least 11 pixels high
    EXPECT_EQ(c.info.palette.size(), 256u);
    EXPECT_TRUE(c.info.trayIcon);
    EXPECT_TRUE(acs::findReferenceProblems(c).empty());
}

TEST(Merlin, HasEveryStandardAnimation)
{
    const char* names[] = {
        "Acknowledge", "Alert", "Announce", "Blink", "Confused", "Congratulate", "Congratulate_2", "Decline",
        "DoMagic1", "DoMagic2", "DontRecognize", "Explain", "GestureDown", "GestureLeft", "GestureRight",
        "GestureUp", "GetAttention", "GetAttentionContinued", "GetAttentionReturn", "Greet", "Hearing_1",
        "Hearing_2", "Hearing_3", "Hearing_4", "Hide", "Idle1_1", "Idle1_2", "Idle1_3", "Idle1_4", "Idle2_1",
        "Idle2_2", "Idle3_1", "Idle3_2", "LookDown", "LookDownBlink", "LookDownReturn", "LookLeft",
        "LookLeftBlink", "LookLeftReturn", "LookRight", "LookRightBlink", "LookRightReturn", "LookUp",
        "LookUpBlink", "LookUpReturn", "MoveDown", "MoveLeft", "MoveRight", "MoveUp", "Pleased", "Process",
        "Processing", "Read", "ReadContinued", "ReadReturn", "Reading", "RestPose", "Sad", "Search",
        "Searching", "Show", "StartListening", "StopListening", "Suggest", "Surprised", "Think", "Thinking",
        "Uncertain", "Wave", "Write", "WriteContinued", "WriteReturn", "Writing",
    };
    for (const char* name : names)
        EXPECT_TRUE(merlin().findAnimation(name)) << name;
}

TEST(Merlin, StatesNameExistingAnimations)
{
    const char* states[] = {
        "SHOWING", "HIDING", "SPEAKING", "MOVINGLEFT", "MOVINGRIGHT", "MOVINGUP", "MOVINGDOWN",
        "GESTURINGLEFT", "GESTURINGRIGHT", "GESTURINGUP", "GESTURINGDOWN", "IDLINGLEVEL1",
        "IDLINGLEVEL2", "IDLINGLEVEL3", "LISTENING", "HEARING",
    };
    for (const char* name : states) {
        // Every state must name at least one existing animation. A branch back to the same or an
        // earlier frame with probability 100 or more would repeat for ever.
        const acs::State* s = merlin().findState(name);
        ASSERT_TRUE(s) << name;
        EXPECT_FALSE(s->animations.empty()) << name;
        for (const std::string& a : s->animations) {
            const acs::Animation* animation = merlin().findAnimation(a);
            ASSERT_TRUE(animation) << name << " -> " << a;
            // A state animation that branched back for ever would never hand control back.
            for (std::size_t i = 0; i < animation->frames.size(); ++i)
                for (const acs::Branch& b : animation->frames[i].branches)
                    EXPECT_FALSE(b.frame <= i && b.probability >= 100) << a << " frame " << i;
        }
    }
}

TEST(Merlin, SpeakingFramesCarryEveryMouth)
{
    const acs::Character& c = merlin();
    // The first SPEAKING animation is a single frame that carries every mouth.
    const acs::Animation* rest = c.findAnimation(c.findState("SPEAKING")->animations.front());
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->frames.size(), 1u);
    int speakingFrames = 0;
    for (const acs::Animation& a : c.animations)
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            const acs::Frame& f = a.frames[i];
            if (f.overlays.empty())
                continue;
            SCOPED_TRACE(a.name + " frame " + std::to_string(i));
            ++speakingFrames;
            std::set<int> types;
            for (const acs::MouthOverlay& o : f.overlays)
                types.insert(int(o.type));
            // Counting distinct types means a duplicated type cannot stand in for a missing one.
            EXPECT_EQ(types.size(), std::size_t(acs::kMouthTypeCount));
            // Every open mouth must show: it differs from the closed one.
            const acs::RgbaImage closed = acs::renderFrame(c, f, acs::MouthType::Closed);
            for (int t = 1; t < acs::kMouthTypeCount; ++t)
                EXPECT_NE(acs::renderFrame(c, f, acs::MouthType(t)), closed) << "mouth " << t;
        }
    EXPECT_EQ(rest->frames[0].overlays.size(), std::size_t(acs::kMouthTypeCount));
    EXPECT_GE(speakingFrames, 20);  // the gestures rest on a speaking frame too
}

TEST(Merlin, EveryFrameRendersCleanWithAHardDarkEdge)
{
    const acs::Character& c = merlin();
    for (const acs::Animation& a : c.animations)
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            const acs::Frame& f = a.frames[i];
            SCOPED_TRACE(a.name + " frame " + std::to_string(i));
            bool complete = false;
            // Completeness is checked even for frames without images; only those frames skip the
            // pixel checks below.
            const acs::RgbaImage image = acs::renderFrame(c, f, std::nullopt, &complete);
            EXPECT_TRUE(complete);
            if (f.images.empty())
                continue;
            EXPECT_GT(opaqueCount(image), 40);
            // The silhouette's border is dark, so it reads on light and dark desktops alike.
            int light = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const std::uint32_t p = image.pixel(x, y);
                    if (!(p >> 24))
                        continue;
                    // Edge pixels are those on the image border or next to a transparent
                    // 4-neighbour. The border tests come first so the neighbour reads never leave
                    // the image.
                    const bool edge = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1
                        || !(image.pixel(x - 1, y) >> 24) || !(image.pixel(x + 1, y) >> 24)
                        || !(image.pixel(x, y - 1) >> 24) || !(image.pixel(x, y + 1) >> 24);
                    // Luma uses 299/587/114 per-mille weights. Pure white gives 255 and fails,
                    // while an edge up to luma 60 passes.
                    const int luma = (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
                    light += edge && luma > 60;
                }
            EXPECT_EQ(light, 0);
            // No stray pixels: the smallest thing drawn is an outlined sparkle.
            for (int size : opaqueGroups(image))
                EXPECT_GE(size, 12);
        }
}

TEST(Merlin, DurationsAndBranchesAreSane)
{
    for (const acs::Animation& a : merlin().animations) {
        SCOPED_TRACE(a.name);
        ASSERT_FALSE(a.frames.empty());
        int total = 0;
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            const acs::Frame& f = a.frames[i];
            total += f.duration;
            // Frame durations come in hundredths of a second: 300 is 3 s, and a total of 1500 is
            // 15 s.
            EXPECT_LE(f.duration, 300) << "frame " << i;
            if (!f.images.empty())
                EXPECT_GE(f.duration, 4) << "frame " << i;
            int sum = 0;
            for (const acs::Branch& b : f.branches) {
                sum += b.probability;
                // Only animations that can be cut short by exit branches may loop back.
                if (b.frame <= i)
                    EXPECT_EQ(a.transition, acs::Transition::ExitBranches) << "frame " << i;
            }
            // A frame's branch probabilities may add up to at most 100.
            EXPECT_LE(sum, 100);
        }
        EXPECT_GE(total, 5);
        EXPECT_LE(total, 1500);  // one pass through, ignoring branches: at most 15 s
        if (a.transition == acs::Transition::ReturnAnimation)
            EXPECT_TRUE(merlin().findAnimation(a.returnAnimation)) << a.returnAnimation;
    }
}

TEST(Merlin, CutShortEveryAnimationEnds)
{
    for (const acs::Animation& a : merlin().animations) {
        if (a.transition != acs::Transition::ExitBranches)
            continue;
        for (int start = 0; start < int(a.frames.size()); ++start) {
            // Each start follows exitStep for at most frames + 1 steps. If -1 has not been reached
            // by then, the exits loop, as 0 → 1 → 0 would.
            int frame = start, steps = 0;
            while (frame >= 0 && steps++ <= int(a.frames.size()))
                frame = exitStep(a, frame);
            EXPECT_EQ(frame, -1) << a.name << " exiting from frame " << start << " never ends";
        }
    }
}

TEST(Merlin, ShowAndHideChime)
{
    const acs::Character& c = merlin();
    for (const char* name : {"Show", "Hide"}) {
        const acs::Frame& first = c.findAnimation(name)->frames.front();
        // The first frames of Show and Hide must carry a sound that decodes to more than 4000
        // samples. soundError explains a failure to decode.
        ASSERT_NE(first.sound, acs::kNoSound) << name;
        const acs::Pcm* pcm = c.soundPcm(first.sound);
        ASSERT_TRUE(pcm) << c.soundError(first.sound);
        EXPECT_GT(pcm->samples.size(), 4000u);
    }
}

TEST(Merlin, BuildIsReproducible)
{
    std::ifstream in(kMerlinPath, std::ios::binary);
    // A missing file reads as empty bytes, which then fails the byte-for-byte comparison with a
    // fresh writeCharacter of buildMerlin().
    const std::vector<std::uint8_t> built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint8_t> again;
    std::string error;
    ASSERT_TRUE(acs::writeCharacter(buildMerlin(), &again, &error)) << error;
    EXPECT_TRUE(again == built) << "a fresh build differs from " << kMerlinPath;
}
