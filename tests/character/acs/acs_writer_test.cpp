/*
 * Tests the ACS writer by writing characters and reading them back. The fixture files and the
 * built test character must survive the round trip unchanged, and rewriting the result must give
 * identical bytes. The output must follow a fixed section layout, mouth centres are recomputed,
 * damaged characters are refused with a reason, and regionFromPixels builds rectangle bands.
 * writeAndRead is the shared path: it writes, reads the bytes back and can hand those bytes to the
 * caller for layout checks.
 */
#include "acs_fixtures.h"
#include "acs_test_character.h"
#include "character/acs/acs_writer.h"

#include <gtest/gtest.h>

namespace {

using acs::test::fixture;

// Reads a little-endian 32-bit value. The top byte is widened to uint32 before its 24-bit shift,
// so a byte of 0x80 or more is not shifted into the sign of an int.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// Compares info, states and animations, then each image's pixels and region, then each sound. The
// count assertions stop the test before any index runs past the shorter list.
void expectSameCharacter(const acs::Character& a, const acs::Character& b)
{
    EXPECT_EQ(a.info, b.info);
    EXPECT_EQ(a.states, b.states);
    EXPECT_EQ(a.animations, b.animations);
    ASSERT_EQ(a.imageCount(), b.imageCount());
    for (std::size_t i = 0; i < a.imageCount(); ++i) {
        ASSERT_TRUE(a.image(i) && b.image(i)) << i;
        EXPECT_EQ(*a.image(i), *b.image(i)) << "image " << i;
        EXPECT_EQ(*a.imageRegion(i), *b.imageRegion(i)) << "region " << i;
    }
    ASSERT_EQ(a.soundCount(), b.soundCount());
    for (std::size_t i = 0; i < a.soundCount(); ++i)
        EXPECT_EQ(*a.sound(i), *b.sound(i)) << "sound " << i;
}

// Uses EXPECT rather than ASSERT so that it can still return; callers assert on the returned
// pointer. The bytes are moved out only when asked for.
std::unique_ptr<acs::Character> writeAndRead(const acs::Character& c, std::vector<std::uint8_t>* bytes = nullptr)
{
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(acs::writeCharacter(c, &out, &error)) << error;
    auto back = acs::readCharacter(out, &error);
    EXPECT_TRUE(back) << error;
    if (bytes)
        *bytes = std::move(out);
    return back;
}

TEST(AcsWriter, FixturesRoundTripExactly)
{
    for (const char* name : {"Genie.acs", "Happy Face.acs", "Character2.acs"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto original = acs::readCharacterFile(fixture(name), &error);
        ASSERT_TRUE(original) << error;
        std::vector<std::uint8_t> first;
        const auto back = writeAndRead(*original, &first);
        ASSERT_TRUE(back);
        expectSameCharacter(*original, *back);
        // Writing what we read gives the same bytes again.
        std::vector<std::uint8_t> second;
        // Writing the character that was read back must reproduce the first output byte for byte.
        ASSERT_TRUE(acs::writeCharacter(*back, &second, &error)) << error;
        EXPECT_EQ(first, second);
    }
}

TEST(AcsWriter, BuiltCharacterRoundTrips)
{
    const acs::Character c = acs::test::makeTestCharacter();
    // The built character must be consistent before the round trip; otherwise a failure below
    // could come from the test data.
    ASSERT_TRUE(acs::findReferenceProblems(c).empty());
    const auto back = writeAndRead(c);
    ASSERT_TRUE(back);
    expectSameCharacter(c, *back);
    EXPECT_EQ(back->localizedInfo(0x0407)->description, "Eine Testfigur \xF0\x9F\x98\x80");
    const acs::Pcm* pcm = back->soundPcm(0);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768, 5}));
    EXPECT_EQ(pcm->sampleRate, 11025);
}

TEST(AcsWriter, LaysTheFileOutAsMicrosoftDoes)
{
    acs::Character c = acs::test::makeTestCharacter();
    // Without a balloon and a voice, the writer must mark both as disabled even though the test
    // character's flags say enabled.
    c.info.balloon.reset();
    c.info.voice.reset();
    std::vector<std::uint8_t> b;
    const auto back = writeAndRead(c, &b);
    ASSERT_TRUE(back);
    EXPECT_EQ(u32At(b, 0), 0xABCDABC3u);
    // The 36-byte header holds an offset and a size for each section: info at 4 and 8, animations
    // at 12 and 16, images at 20 and 24, sounds at 28 and 32.
    const std::uint32_t info = u32At(b, 4), infoSize = u32At(b, 8);
    const std::uint32_t animations = u32At(b, 12), images = u32At(b, 20), sounds = u32At(b, 28);
    // Bodies first, then the three lists, then character info and languages up to the end.
    EXPECT_LT(animations, images);
    // Each list begins where the previous one ends, so the lists have no gaps between them.
    EXPECT_EQ(images, animations + u32At(b, 16));
    EXPECT_EQ(sounds, images + u32At(b, 24));
    EXPECT_EQ(info, sounds + u32At(b, 32));
    EXPECT_EQ(info + infoSize, b.size());
    // The language table is the last thing in the info block and ends at the end of the file.
    const std::uint32_t localized = u32At(b, info + 4), localizedSize = u32At(b, info + 8);
    EXPECT_EQ(localized + localizedSize, b.size());
    // Exactly one of each pair of voice and balloon bits.
    const std::uint32_t flags = u32At(b, info + 0x21);
    // The test character set the enabled bits, yet only the disabled bits come out. The writer
    // takes these bits from whether the voice and balloon exist, not from info.flags.
    EXPECT_EQ(flags & 0x330, acs::kFlagVoiceDisabled | acs::kFlagBalloonDisabled);
    EXPECT_EQ(back->info.flags & 0x330, flags & 0x330);
    // The first animation body starts right after the header: an upper-case name.
    EXPECT_EQ(u32At(b, 36), 8u);
    EXPECT_EQ(b[40], 'R');
    EXPECT_EQ(b[42], 'E');
}

TEST(AcsWriter, ComputesMouthCentresFromTheClosedMouth)
{
    acs::Character c = acs::test::makeTestCharacter();
    // Every overlay gets a wrong centre of 99. The writer must ignore it and derive 2, 1 from the
    // closed mouth image, even for the overlays that use image 2.
    for (acs::MouthOverlay& o : c.animations[0].frames[0].overlays)
        o.centerX = o.centerY = 99;
    const auto back = writeAndRead(c);
    ASSERT_TRUE(back);
    for (const acs::MouthOverlay& o : back->animations[0].frames[0].overlays) {
        EXPECT_EQ(o.centerX, 2);
        EXPECT_EQ(o.centerY, 1);
    }
}

TEST(AcsWriter, RefusesBrokenCharacters)
{
    struct Case {
        const char* name;
        void (*damage)(acs::Character&);
        const char* reason;
    };
    // The test character has 4 images, 1 sound and 3 frames in Wave. So image 9, sound 4 and frame
    // 3 do not exist, 257 is one more than a 256-entry palette, and a 4 x 4 image needs 16 pixels,
    // not 15.
    const Case cases[] = {
        {"missing image", [](acs::Character& c) { c.animations[0].frames[0].images[0].image = 9; }, "no image 9"},
        {"missing overlay image", [](acs::Character& c) { c.animations[0].frames[0].overlays[0].image = 9; },
         "no overlay image"},
        {"missing sound", [](acs::Character& c) { c.animations[1].frames[0].sound = 4; }, "no sound 4"},
        {"branch target", [](acs::Character& c) { c.animations[1].frames[0].branches[0].frame = 3; },
         "branch to missing frame 3"},
        {"exit target", [](acs::Character& c) { c.animations[1].frames[0].exitBranch = 3; },
         "exit branch to missing frame"},
        {"return animation", [](acs::Character& c) { c.animations[2].returnAnimation = "Nope"; },
         "no return animation"},
        {"state animation", [](acs::Character& c) { c.states[0].animations.push_back("Nope"); }, "no animation Nope"},
        {"palette", [](acs::Character& c) { c.info.palette.resize(257); }, "palette"},
        {"pixel count", [](acs::Character& c) { c.addImage({4, 4, std::vector<std::uint8_t>(15)}); },
         "pixel count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        acs::Character character = acs::test::makeTestCharacter();
        c.damage(character);
        std::vector<std::uint8_t> out;
        std::string error;
        EXPECT_FALSE(acs::writeCharacter(character, &out, &error));
        // Only a substring of the error is checked, so the messages can carry more detail.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AcsWriter, BuildsRegionsAsWindowsDoes)
{
    using acs::Rect;
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        std::vector<Rect> rects;
        Rect bound;
    };
    // Rects are left, top, right, bottom with the right and bottom edges exclusive. Rows with the
    // same spans are merged into one band only when the rows are adjacent. In "different spans
    // split", row 0 spans 0 to 2 and rows 1 and 2 span 0 to 3, which gives two rects.
    const Case cases[] = {
        {"empty", {"00", "00"}, {}, {}},
        {"full", {"11", "11"}, {{0, 0, 2, 2}}, {0, 0, 2, 2}},
        {"equal bands merge", {"0110", "0110", "0000"}, {{1, 0, 3, 2}}, {1, 0, 3, 2}},
        {"two spans in a band", {"1001", "1001"}, {{0, 0, 1, 2}, {3, 0, 4, 2}}, {0, 0, 4, 2}},
        {"different spans split", {"1100", "1110", "1110"}, {{0, 0, 2, 1}, {0, 1, 3, 3}}, {0, 0, 3, 3}},
        {"gap keeps equal bands apart", {"010", "000", "010"}, {{1, 0, 2, 1}, {1, 2, 2, 3}}, {1, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Palette index 0 is passed as the transparent one, so the '0' digits are outside the
        // region.
        const acs::Region region = acs::regionFromPixels(acs::test::imageFromRows(c.rows), 0);
        EXPECT_EQ(region.rects, c.rects);
        EXPECT_EQ(region.bound, c.bound);
    }
}

}  // namespace
