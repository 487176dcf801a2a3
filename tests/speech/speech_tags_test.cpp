#include "speech/speech_tags.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

TEST(SpeechTags, LeadingTagsAreTakenOffAndRead)
{
    struct Case {
        const char* name;
        QString input;
        QString text;
        std::optional<int> volume, pitch, speed;
    };
    const Case cases[] = {
        {"no tags", "Hello", "Hello", {}, {}, {}},
        {"what the reader sends", R"(\vol=75000\\pit=175\\spd=150\Guten Tag)", "Guten Tag", 75000, 175, 150},
        {"names in any case", R"(\VOL=100\\Pit=80\\sPd=90\x)", "x", 100, 80, 90},
        {"blank between tags, text kept as is", "\\vol=5\\ \\spd=120\\  Hi there", "  Hi there", 5, {}, 120},
        {"last of a kind wins", R"(\spd=100\\spd=200\a)", "a", {}, {}, 200},
        {"unknown tag dropped", R"(\emp\\Chr="Whisper"\\pit=120\a)", "a", {}, 120, {}},
        {"malformed values dropped", R"(\vol=loud\\pit=\\spd=-5\\=7\a)", "a", {}, {}, {}},
        {"unterminated tag runs to the blank", "\\vol=5 Hello", " Hello", {}, {}, {}},
        {"only tags", R"(\vol=1\)", "", 1, {}, {}},
        {"a backslash later is text", R"(\spd=150\C:\dir)", R"(C:\dir)", {}, {}, 150},
        {"leading blanks without tags stay", "  Hello", "  Hello", {}, {}, {}},
        {"fraction rounded", R"(\pit=99.6\a)", "a", {}, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaggedText parsed = parseSpeechTags(c.input);
        EXPECT_EQ(parsed.text, c.text);
        EXPECT_EQ(parsed.tagLength, c.input.size() - c.text.size());
        EXPECT_EQ(parsed.tags.volume, c.volume);
        EXPECT_EQ(parsed.tags.pitchHz, c.pitch);
        EXPECT_EQ(parsed.tags.wordsPerMinute, c.speed);
    }
}

TEST(SpeechTags, VolumeBeyondTheNormalRangeIsLoudest)
{
    EXPECT_DOUBLE_EQ(tagVolumeGain(0), 0.0);
    EXPECT_NEAR(tagVolumeGain(10000), 0.1526, 1e-4);
    EXPECT_DOUBLE_EQ(tagVolumeGain(65535), 1.0);
    EXPECT_DOUBLE_EQ(tagVolumeGain(100000), 1.0);
}
