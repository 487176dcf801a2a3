/*
 * Tests reading character files. Fixture files are loaded and their header data, localized names,
 * animations, images, regions, sounds and rendered pixels are checked. Damaged, truncated and
 * foreign byte streams are fed to readCharacter, which must refuse them with a reason or yield a
 * character whose parts can all be decoded and drawn. Images and sounds are fetched per index
 * through image, imageRegion and soundPcm, which return null when decoding fails, with imageError
 * and soundError giving the message. The load helper records a failure but returns the null
 * pointer, so each test guards with ASSERT_TRUE before use.
 */
#include "acs_fixtures.h"
#include "character/acs/acs_file.h"
#include "character/acs/acs_render.h"
#include "character/acs/acs_store.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using acs::test::fileBytes;
using acs::test::fixture;

// EXPECT rather than ASSERT lets callers load several files and report each failure; callers must
// check the result before dereferencing it.
std::unique_ptr<acs::Character> load(const std::string& name)
{
    std::string error;
    auto c = acs::readCharacterFile(fixture(name), &error);
    EXPECT_TRUE(c) << name << ": " << error;
    return c;
}

TEST(AcsReader, ReadsGenie)
{
    const auto c = load("Genie.acs");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->info.width, 128);
    EXPECT_EQ(c->info.height, 128);
    // These counts pin the parse of the whole fixture, so any reader change that skips or
    // duplicates a list entry shows up here.
    EXPECT_EQ(c->animations.size(), 76u);
    EXPECT_EQ(c->imageCount(), 591u);
    EXPECT_EQ(c->soundCount(), 14u);
    EXPECT_EQ(c->states.size(), 16u);
    EXPECT_EQ(c->info.palette.size(), 256u);
    EXPECT_TRUE(c->info.flags & acs::kFlagStandardAnimationSet);
    EXPECT_TRUE(acs::findReferenceProblems(*c).empty());

    EXPECT_EQ(c->info.id.toString(), "{C3B28D02-B254-11D0-B464-0080C7F5EE85}");
    // Palette entries are stored blue first, balloon colours red first.
    EXPECT_EQ(c->info.palette[1], (acs::Rgb{128, 0, 0}));
    ASSERT_TRUE(c->info.voice);
    const acs::VoiceInfo& v = *c->info.voice;
    EXPECT_EQ(v.langId, 0x0409);
    EXPECT_EQ(v.modeId.toString(), "{CA141FD0-AC7F-11D1-97A3-006008273000}");
    EXPECT_EQ(v.speed, 157u);
    EXPECT_EQ(v.gender, 2);
    EXPECT_EQ(v.style, "Business");
    ASSERT_TRUE(c->info.balloon);
    const acs::BalloonInfo& b = *c->info.balloon;
    EXPECT_EQ(b.lines, 2);
    EXPECT_EQ(b.charsPerLine, 28);
    EXPECT_EQ(b.backgroundColor, (acs::Rgb{255, 255, 225}));
    EXPECT_EQ(b.textColor, (acs::Rgb{0, 0, 0}));
    EXPECT_EQ(b.fontName, "MS Sans Serif");
    EXPECT_EQ(b.fontHeight, -13);
    EXPECT_EQ(b.fontWeight, 400);
    EXPECT_TRUE(c->info.trayIcon);

    // Looking up "restpose" finds the animation stored as "RestPose", so lookup ignores case while
    // the stored name keeps its own.
    const acs::Animation* rest = c->findAnimation("restpose");
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->name, "RestPose");
    ASSERT_EQ(rest->frames.size(), 1u);
    EXPECT_EQ(rest->frames[0].overlays.size(), 7u);
    const acs::State* speaking = c->findState("Speaking");
    ASSERT_TRUE(speaking);
    EXPECT_FALSE(speaking->animations.empty());

    // Frames carry sounds, probabilistic branches and exit branches.
    const acs::Animation* show = c->findAnimation("Show");
    ASSERT_TRUE(show);
    EXPECT_EQ(show->frames[0].sound, 2);
    EXPECT_EQ(show->frames[0].exitBranch, 1);
    const acs::Animation* idle = c->findAnimation("Idle1_4");
    ASSERT_TRUE(idle);
    // Branches compare as a whole vector, so both their order and their values must match what the
    // file stores.
    EXPECT_EQ(idle->frames[0].branches, (std::vector<acs::Branch>{{1, 50}, {9, 50}}));
}

TEST(AcsReader, PicksTheLocalizedName)
{
    const auto genie = load("Genie.acs");
    const auto c2 = load("Character2.acs");
    ASSERT_TRUE(genie && c2);
    struct Case {
        const char* name;
        const acs::Character& character;
        std::uint16_t langId;
        const char* expected;
    };
    // The cases follow the fallback order: exact language ID, then an entry with the same primary
    // language (the low 10 bits, 0x07 for both 0x0407 and 0x0807), then English, then the first
    // entry.
    const Case cases[] = {
        {"exact language", *genie, 0x0407, "Dschinni"},
        {"same primary language", *genie, 0x0807, "Dschinni"},
        {"absent language falls back to English", *genie, 0x0422, "Genie"},
        {"neutral English entry", *c2, 0x0409, "Character"},
        {"second entry", *c2, 0x0410, "lolli"},
        {"no English: first entry", *c2, 0x0419, "Character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const acs::LocalizedInfo* info = c.character.localizedInfo(c.langId);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->name, c.expected);
    }
    // Only the first 12 characters are compared, enough to tell that the description was read for
    // the right language.
    EXPECT_EQ(genie->localizedInfo(0x0409)->description.substr(0, 12), "I am your hu");
}

TEST(AcsReader, ReadsTheSmallCharacters)
{
    const auto happy = load("Happy Face.acs");
    ASSERT_TRUE(happy);
    EXPECT_EQ(happy->info.width, 135);
    EXPECT_EQ(happy->info.height, 225);
    ASSERT_TRUE(happy->info.voice);
    // All-ones speed and pitch values are kept as stored, not replaced or clamped by the reader.
    EXPECT_EQ(happy->info.voice->speed, 0xFFFFFFFFu);
    EXPECT_EQ(happy->info.voice->pitch, 0xFFFF);
    // Image 0 is smaller than the 135 x 225 frame, which the render test relies on for its probe
    // below the image.
    EXPECT_EQ(happy->image(0)->width, 131);
    EXPECT_EQ(happy->image(0)->height, 132);

    const auto c2 = load("Character2.acs");
    ASSERT_TRUE(c2);
    EXPECT_FALSE(c2->info.voice);
    EXPECT_TRUE(c2->info.flags & acs::kFlagVoiceDisabled);
    EXPECT_EQ(c2->info.localized.size(), 2u);
    EXPECT_EQ(c2->findAnimation("LoL")->frames[0].images.size(), 6u);
}

// Every image, region and sound of every fixture decodes, and each region is exactly
// the image's opaque pixels.
TEST(AcsReader, DecodesEverythingInTheFixtures)
{
    for (const char* name : {"Genie.acs", "Happy Face.acs", "Character2.acs"}) {
        SCOPED_TRACE(name);
        const auto c = load(name);
        ASSERT_TRUE(c);
        for (std::size_t i = 0; i < c->imageCount(); ++i) {
            const acs::Image* image = c->image(i);
            ASSERT_TRUE(image) << "image " << i << ": " << c->imageError(i);
            ASSERT_TRUE(c->imageRegion(i));
            // The stored region must equal the one computed from the pixels with the character's
            // transparent index, so the two can never disagree.
            EXPECT_EQ(*c->imageRegion(i), acs::regionFromPixels(*image, c->info.transparentIndex)) << i;
        }
        for (std::size_t i = 0; i < c->soundCount(); ++i) {
            const acs::Pcm* pcm = c->soundPcm(i);
            ASSERT_TRUE(pcm) << "sound " << i << ": " << c->soundError(i);
            EXPECT_EQ(pcm->channels, 1);
            EXPECT_GE(pcm->sampleRate, 8000);
            EXPECT_FALSE(pcm->samples.empty());
        }
    }
}

TEST(AcsReader, RendersFixtureFrames)
{
    struct Case {
        const char* file;
        const char* animation;
        int frame;
        std::optional<acs::MouthType> mouth;
        int x, y;
        std::uint32_t argb;
    };
    const Case cases[] = {
        {"Genie.acs", "RestPose", 0, {}, 5, 5, 0x00000000},
        {"Genie.acs", "RestPose", 0, {}, 64, 45, 0xFF3F6883},
        {"Genie.acs", "RestPose", 0, {}, 64, 100, 0xFF76C1FF},
        {"Genie.acs", "RestPose", 0, {}, 64, 50, 0xFF5990DE},
        {"Genie.acs", "RestPose", 0, acs::MouthType::Wide3, 64, 50, 0xFF345268},
        {"Happy Face.acs", "Speak", 1, {}, 67, 60, 0xFFFFFF00},
        {"Happy Face.acs", "Speak", 1, {}, 67, 100, 0xFF000000},
        {"Happy Face.acs", "Speak", 1, {}, 10, 200, 0x00000000},  // below the smaller image
        {"Character2.acs", "LoL", 0, {}, 2, 2, 0xFFE02040},
        {"Character2.acs", "LoL", 0, {}, 40, 40, 0xFFFFFF00},
        {"Character2.acs", "LoL", 0, {}, 120, 120, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.animation + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        const auto character = load(c.file);
        ASSERT_TRUE(character);
        const acs::Animation* a = character->findAnimation(c.animation);
        ASSERT_TRUE(a);
        // Starting from false proves renderFrame sets the flag itself.
        bool complete = false;
        const acs::RgbaImage image = acs::renderFrame(*character, a->frames[c.frame], c.mouth, &complete);
        EXPECT_TRUE(complete);
        EXPECT_EQ(image.width, character->info.width);
        EXPECT_EQ(image.height, character->info.height);
        EXPECT_EQ(image.pixel(c.x, c.y), c.argb);
    }
}

TEST(AcsReader, RefusesWhatIsNotAnAgent2Character)
{
    const std::vector<std::uint8_t> c2 = fileBytes(fixture("Character2.acs"));
    ASSERT_FALSE(c2.empty());
    // Returns a copy of the good file with a 32-bit little-endian value written at the given
    // offset.
    auto withU32 = [&](std::size_t at, std::uint32_t v) {
        std::vector<std::uint8_t> b = c2;
        for (int i = 0; i < 4; ++i)
            b[at + i] = std::uint8_t(v >> (8 * i));
        return b;
    };
    std::vector<std::uint8_t> ole = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Padded with zeros to 4096 bytes, so only its leading bytes tell it apart.
    ole.resize(4096);
    const std::string text = "Hello, this is a renamed text file.\n";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"Agent 1.5 compound file", ole, "Agent 1.5 character, not supported"},
        {"ACF", withU32(0, 0xABCDABC4), "ACF"},
        {"text file", std::vector<std::uint8_t>(text.begin(), text.end()), "not an Agent character file"},
        {"empty", {}, "not an Agent character file"},
        {"header only", std::vector<std::uint8_t>(c2.begin(), c2.begin() + 20), "truncated"},
        {"truncated", std::vector<std::uint8_t>(c2.begin(), c2.end() - 100), "out of bounds"},
        {"locator beyond the end", withU32(12, 0xFFFFFFF0), "out of bounds"},
        {"animation count too large", withU32(c2[12] | (c2[13] << 8), 0x7FFFFFFF), "animation list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(acs::readCharacter(c.bytes, &error));
        // The message only has to contain the reason, so its wording can grow without breaking
        // these cases.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(acs::readCharacterFile(fixture("no such file.acs"), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // A directory path exists but is refused before any read.
    EXPECT_FALSE(acs::readCharacterFile(LEXORAMA_FIXTURES_DIR, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
}

// Every known file compresses pixels and regions; the stored forms are read as well.
TEST(AcsReader, ReadsUncompressedImageBodies)
{
    std::vector<std::uint8_t> body = {1, 3, 0, 2, 0, 0, 8, 0, 0, 0};  // 3 x 2, stored, 8 bytes
    // Bottom row first, each padded to 4 bytes.
    const std::uint8_t rows[] = {4, 5, 6, 0, 1, 2, 3, 0};
    // The stored rows are 3 pixels plus one padding byte each, with the bottom row first: 4, 5, 6
    // is the bottom row and 1, 2, 3 the top.
    body.insert(body.end(), std::begin(rows), std::end(rows));
    const std::uint32_t region[] = {32, 1, 1, 16, 0, 0, 3, 2, 0, 0, 3, 2};  // header, bound, one rect
    auto put32 = [&body](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body.push_back(std::uint8_t(v >> (8 * i)));
    };
    // A region body follows the pixels: a zero flag, its byte size (12 words, 48 bytes), then the
    // words themselves.
    put32(0);  // region stored uncompressed
    put32(sizeof region);
    for (std::uint32_t v : region)
        put32(v);

    acs::Image image;
    acs::Region decoded;
    std::string error;
    ASSERT_TRUE(acs::detail::decodeImageBody(body, &image, &decoded, &error)) << error;
    // The decoded image is top row first, so the bottom-up rows come back as 1 to 6.
    EXPECT_EQ(image, (acs::Image{3, 2, {1, 2, 3, 4, 5, 6}}));
    EXPECT_EQ(decoded.rects, (std::vector<acs::Rect>{{0, 0, 3, 2}}));
    EXPECT_EQ(decoded.bound, (acs::Rect{0, 0, 3, 2}));

    // Dropping the last 4 bytes leaves the region 4 bytes short of its declared 48, which must be
    // refused with a message that names the region.
    body.resize(body.size() - 4);
    EXPECT_FALSE(acs::detail::decodeImageBody(body, &image, &decoded, &error));
    EXPECT_NE(error.find("region"), std::string::npos) << error;
}

// Decodes all a damaged character offers; under the sanitizers this shows no read
// out of bounds and no runaway allocation.
void exercise(const std::vector<std::uint8_t>& bytes)
{
    // Every refusal must carry a message; a character that loads must let every region be decoded
    // and every frame be drawn, with the results discarded.
    std::string error;
    const auto c = acs::readCharacter(bytes, &error);
    if (!c) {
        EXPECT_FALSE(error.empty());
        return;
    }
    for (std::size_t i = 0; i < c->imageCount(); ++i)
        c->imageRegion(i);
    for (const acs::Animation& a : c->animations)
        for (const acs::Frame& f : a.frames)
            acs::renderFrame(*c, f, acs::MouthType::Closed);
}

TEST(AcsReader, SurvivesEveryTruncationAndByteDamage)
{
    const std::vector<std::uint8_t> c2 = fileBytes(fixture("Character2.acs"));
    // Every prefix length from 0 up to one byte short of the whole file is tried.
    for (std::size_t n = 0; n < c2.size(); ++n)
        exercise(std::vector<std::uint8_t>(c2.begin(), c2.begin() + std::ptrdiff_t(n)));
    for (std::size_t i = 0; i < c2.size(); ++i) {
        for (std::uint8_t value : {0x00, 0xFF, 0x80}) {
            std::vector<std::uint8_t> damaged = c2;
            // XOR with the byte itself clears it for value 0; otherwise 0xFF inverts all bits and
            // 0x80 flips the top one. A byte 0x12, for example, becomes 0x00, 0xED and 0x92.
            damaged[i] ^= value == 0 ? damaged[i] : value;
            exercise(damaged);
        }
    }
}

// Inputs that once broke the reader (fuzzer finds) stay here for good.
TEST(AcsReader, RegressionInputs)
{
    const std::filesystem::path dir = std::filesystem::path(LEXORAMA_SOURCE_DIR) / "tests/character/acs/acs_regressions";
    int count = 0;
    // Files without the .acs extension in the folder are skipped; the count is only reported, so
    // an empty folder still passes.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".acs")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        exercise(fileBytes(entry.path().string()));
        ++count;
    }
    SUCCEED() << count << " inputs";
}

}  // namespace
