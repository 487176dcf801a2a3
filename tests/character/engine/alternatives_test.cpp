/*
 * Tests how speech request text is split into leading tags and words, and how one of several
 * "|"-separated alternatives is chosen. Tags stay attached to whichever alternative is picked.
 * ScriptedRandom records every bound it is asked for, so the tests can check both the size of the
 * pick range and that no draw happens when there is nothing to choose.
 */
#include "character/core/alternatives.h"
#include "speech/speech_tags.h"
#include "common/test_support.h"
#include "engine_fakes.h"

#include <gtest/gtest.h>

// Only tags at the very start are split off. A tag after words, or a path with backslashes, stays
// in the words. The words must also equal what parseSpeechTags leaves as text, so the two
// functions agree.
TEST(SpeechRequestText, WordsAreWhatTheVoiceKeepsAfterItsTags)
{
    struct Case { const char* name; QString text; QString tags; QString words; };
    const Case cases[] = {
        {"three tags", R"(\vol=75000\\pit=175\\spd=150\Guten Tag)", R"(\vol=75000\\pit=175\\spd=150\)", "Guten Tag"},
        {"no tags", "Hallo", "", "Hallo"},
        {"only tags", R"(\spd=90\)", R"(\spd=90\)", ""},
        {"tag in the middle is words", R"(Hi \spd=90\ there)", "", R"(Hi \spd=90\ there)"},
        {"backslash words", R"(C:\temp\x)", "", R"(C:\temp\x)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpeechRequestText split = splitLeadingTags(c.text);
        EXPECT_EQ(split.tags, c.tags);
        EXPECT_EQ(split.words, c.words);
        EXPECT_EQ(split.words, parseSpeechTags(c.text).text);
    }
}

// Pick 0, 1 or 2 selects the piece, and spaces around a piece are trimmed: " How are you? " gives
// "How are you?". The bound asked must be 3, the number of pieces.
TEST(SpeechRequestText, OneAlternativeIsChosenWithEqualChanceAndTagsKept)
{
    const QString text = R"(\vol=10000\\pit=400\\spd=50\Hallo! | How are you? |Beautiful weather today, isn't it?)";
    const QString expected[] = {"Hallo!", "How are you?", "Beautiful weather today, isn't it?"};
    for (int pick = 0; pick < 3; ++pick) {
        ScriptedRandom random;
        random.values = {pick};
        const SpeechRequestText chosen = chooseAlternative(text, random);
        EXPECT_EQ(chosen.tags, R"(\vol=10000\\pit=400\\spd=50\)");
        EXPECT_EQ(chosen.words, expected[pick]);
        ASSERT_EQ(random.asked.size(), 1u);
        EXPECT_EQ(random.asked[0], 3) << "every piece must be a possible pick";
    }
}

TEST(SpeechRequestText, TextWithoutBarsAsksNoChance)
{
    ScriptedRandom random;
    // Without a bar the text is returned untouched, spaces included, and no random value is drawn.
    const SpeechRequestText chosen = chooseAlternative("  just this  ", random);
    EXPECT_EQ(chosen.words, "  just this  ");
    EXPECT_TRUE(random.asked.empty());
}

TEST(SpeechRequestText, EmptyPiecesCountAsPieces)
{
    ScriptedRandom random;
    random.values = {1};
    // "a||b" has three pieces, so pick 1 is the empty middle one.
    EXPECT_EQ(chooseAlternative("a||b", random).words, "");
}

// A bar inside a quoted tag value separates nothing. Here "d|e" alone splits, and pick 1 gives
// "e". When the tag follows the words there is no bar outside it, so no draw happens.
TEST(SpeechRequestText, BarsInsideTagsSeparateNothing)
{
    ScriptedRandom random;
    random.values = {1};
    const SpeechRequestText chosen = chooseAlternative(R"(\Map="a|b"="c"\d|e)", random);
    EXPECT_EQ(chosen.tags, R"(\Map="a|b"="c"\)");
    EXPECT_EQ(chosen.words, "e");
    ScriptedRandom none;
    EXPECT_EQ(chooseAlternative(R"(x \Map="a|b"="c"\)", none).words, R"(x \Map="a|b"="c"\)");
    EXPECT_TRUE(none.asked.empty());
}
