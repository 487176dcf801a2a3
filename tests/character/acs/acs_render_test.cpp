/*
 * Tests acs::renderFrame on the small character built by makeTestCharacter: the order in which
 * images are drawn, clipping to the frame, mouth overlays, and missing images and short palettes.
 * It also covers decodeWav on a generated WAV and the UTF-16 and UTF-8 conversions. Pixels are
 * compared as ARGB words through lists of probes, each checked on its own so one wrong pixel does
 * not hide the others.
 */
#include "acs_test_character.h"
#include "character/acs/acs_render.h"
#include "character/acs/acs_sound.h"
#include "character/acs/acs_text.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

struct Probe {
    int x, y;
    std::uint32_t argb;
};

// Each probe is a separate non-fatal check whose message names its coordinates.
void expectPixels(const acs::RgbaImage& image, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.argb) << "at " << p.x << "," << p.y;
}

TEST(AcsRender, DrawsImagesTopFirstWithOffsetsAndTransparency)
{
    const acs::Character c = acs::test::makeTestCharacter();
    bool complete = false;
    // Wave frame 0: the closed mouth (image 1) over the body (image 0), both at 0,0.
    const acs::RgbaImage image = acs::renderFrame(c, c.animations[1].frames[0], std::nullopt, &complete);
    EXPECT_TRUE(complete);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 24);
    expectPixels(image, {
                            {0, 0, kRed},     // mouth transparent there: body shows
                            {1, 0, kBlack},   // mouth on top
                            {2, 1, kBlack},
                            {3, 1, kClear},   // transparent in both
                            {8, 0, kClear},   // beside the images
                            {31, 23, kClear},
                        });
}

TEST(AcsRender, ClipsToTheFrame)
{
    const acs::Character c = acs::test::makeTestCharacter();
    // A 40 x 30 image at -4, -3 covers the whole 32 x 24 frame.
    const acs::RgbaImage big = acs::renderFrame(c, c.animations[1].frames[1]);
    // Both opposite corners show the big image, so the parts outside the frame were cut off rather
    // than shifting it.
    expectPixels(big, {{0, 0, kGreen}, {31, 23, kGreen}});
    // The body at 30, 20 shows only its top-left 2 x 4 pixels.
    const acs::RgbaImage corner = acs::renderFrame(c, c.animations[2].frames[0]);
    // The frame is 32 x 24, so the body at 30, 20 keeps columns 30 and 31 and rows 20 to 23; 29,
    // 20 and 30, 19 lie just outside it.
    expectPixels(corner, {{29, 20, kClear}, {30, 20, kRed}, {31, 23, kRed}, {30, 19, kClear}});
}

TEST(AcsRender, DrawsMouthOverlays)
{
    const acs::Character c = acs::test::makeTestCharacter();
    const acs::Frame& rest = c.animations[0].frames[0];  // body at 2, 3
    struct Case {
        const char* name;
        std::optional<acs::MouthType> mouth;
        std::vector<Probe> probes;
    };
    // Each case renders the same frame with a different mouth: none, one that replaces the body,
    // one drawn on top, and one the frame does not have, which draws like no mouth.
    const Case cases[] = {
        {"no mouth", std::nullopt, {{2, 3, kRed}, {5, 8, kRed}, {4, 5, kClear}, {20, 5, kClear}}},
        // The overlay replaces the body: only the mouth at 4, 4 remains.
        {"replacing", acs::MouthType::Wide1, {{2, 3, kClear}, {5, 8, kClear}, {4, 5, kBlue}, {5, 5, kGreen}, {4, 4, kClear}}},
        {"on top", acs::MouthType::Narrow, {{2, 3, kRed}, {20, 5, kClear}, {21, 5, kBlack}}},
        {"type the frame lacks", acs::MouthType::Wide4, {{2, 3, kRed}, {4, 5, kClear}}},
    };
    for (const Case& c2 : cases) {
        SCOPED_TRACE(c2.name);
        expectPixels(acs::renderFrame(c, rest, c2.mouth), c2.probes);
    }
}

TEST(AcsRender, ToleratesMissingImagesAndShortPalettes)
{
    acs::Character c = acs::test::makeTestCharacter();
    c.info.palette.resize(1);  // red is now beyond the palette: opaque black
    acs::Frame frame;
    // Image 77 does not exist, so it is skipped; the frame is reported incomplete but image 0 is
    // still drawn.
    frame.images = {{77, 0, 0}, {0, 0, 0}};
    // Starting from true proves renderFrame clears the flag itself.
    bool complete = true;
    const acs::RgbaImage image = acs::renderFrame(c, frame, std::nullopt, &complete);
    EXPECT_FALSE(complete);
    expectPixels(image, {{0, 0, kBlack}, {2, 1, kClear}});
}

TEST(AcsSound, DecodesWavsLeniently)
{
    std::vector<std::uint8_t> stray = acs::test::makeWav(8000, {1, 2, 3});
    stray.insert(stray.end(), 12, 0xAB);  // bytes after the data chunk, as in a real character
    std::string error;
    const std::optional<acs::Pcm> pcm = acs::decodeWav(stray, &error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(pcm->sampleRate, 8000);
    EXPECT_EQ(pcm->channels, 1);

    const std::vector<std::uint8_t> garbage(100, 0x42);
    EXPECT_FALSE(acs::decodeWav(garbage, &error));
    // Bytes without any WAV structure are refused with a message that mentions the sound.
    EXPECT_NE(error.find("sound"), std::string::npos);
}

TEST(AcsText, ConvertsUtf16BothWays)
{
    // The lone high surrogate must come back unchanged after the trip through UTF-8, as must the
    // pair that encodes a character beyond 16 bits.
    const std::u16string cases[] = {u"", u"Merlin", u"Dschinni \u00fc\u00df", u"\U0001F600 emoji",
                                    std::u16string(1, char16_t(0xD800)) + u"lone surrogate"};
    for (const std::u16string& s : cases)
        EXPECT_EQ(acs::utf8ToUtf16(acs::utf16ToUtf8(s)), s);
    // The literal is split in two so the hex escape stops after FF instead of taking in the b; the
    // invalid byte must turn into U+FFFD.
    EXPECT_EQ(acs::utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
}

}  // namespace
