/*
 * Tests how the text of a speech request is split before it reaches the voice. splitLeadingTags
 * separates a leading run of backslash tags from the words. chooseAlternative picks one of the
 * bar-separated pieces with a single random draw and keeps the leading tags. placeInRequest maps a
 * word found in the parsed script's shown text back to its start and length in the original
 * request. ScriptedRandom supplies each pick and records the range it was asked for.
 */
#include "character/core/alternatives.h"
#include "speech/speech_tags.h"
#include "common/test_support.h"
#include "engine_fakes.h"

#include <gtest/gtest.h>

TEST(SpeechRequestText, WordsAreWhatTheVoiceKeepsAfterItsTags)
{
    struct Case { const char* name; QString text; QString tags; QString words; };
    // Only tags at the very start count as tags; a tag after any words, or a backslash that starts
    // no tag, stays in the words.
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
        // The words left by the split must match the text parseSpeechTags produces, so the two
        // parsers agree on where tags end.
        EXPECT_EQ(split.words, parseSpeechTags(c.text).text);
    }
}

TEST(SpeechRequestText, OneAlternativeIsChosenWithEqualChanceAndTagsKept)
{
    const QString text = R"(\vol=10000\\pit=400\\spd=50\Hallo! | How are you? |Beautiful weather today, isn't it?)";
    // The blanks around each bar are trimmed from the chosen piece.
    const QString expected[] = {"Hallo!", "How are you?", "Beautiful weather today, isn't it?"};
    for (int pick = 0; pick < 3; ++pick) {
        ScriptedRandom random;
        random.values = {pick};
        const SpeechRequestText chosen = chooseAlternative(text, random);
        EXPECT_EQ(chosen.tags, R"(\vol=10000\\pit=400\\spd=50\)");
        EXPECT_EQ(chosen.words, expected[pick]);
        ASSERT_EQ(random.asked.size(), 1u);
        // One draw with a range of 3, the number of pieces, so each piece can be picked.
        EXPECT_EQ(random.asked[0], 3) << "every piece must be a possible pick";
    }
}

TEST(SpeechRequestText, TextWithoutBarsAsksNoChance)
{
    ScriptedRandom random;
    // With no bar, the text comes back untouched, surrounding blanks included, and no random
    // number is drawn.
    const SpeechRequestText chosen = chooseAlternative("  just this  ", random);
    EXPECT_EQ(chosen.words, "  just this  ");
    EXPECT_TRUE(random.asked.empty());
}

TEST(SpeechRequestText, EmptyPiecesCountAsPieces)
{
    ScriptedRandom random;
    random.values = {1};
    // "a||b" has three pieces, and pick 1 is the empty one between the bars.
    EXPECT_EQ(chooseAlternative("a||b", random).words, "");
}

TEST(SpeechRequestText, BarsInsideTagsSeparateNothing)
{
    ScriptedRandom random;
    random.values = {1};
    // The bar inside the quoted Map tag does not split. Only the bar between d and e does, giving
    // two pieces, and pick 1 gives "e".
    const SpeechRequestText chosen = chooseAlternative(R"(\Map="a|b"="c"\d|e)", random);
    EXPECT_EQ(chosen.tags, R"(\Map="a|b"="c"\)");
    EXPECT_EQ(chosen.words, "e");
    ScriptedRandom none;
    // A tag that is not leading still hides its bar, so this text has a single piece and no draw
    // is made.
    EXPECT_EQ(chooseAlternative(R"(x \Map="a|b"="c"\)", none).words, R"(x \Map="a|b"="c"\)");
    EXPECT_TRUE(none.asked.empty());
}

TEST(SpeechRequestText, AWordHeardIsPlacedInTheRequestThroughTagsAndTheChosenPiece)
{
    struct Case {
        const char* name;
        QString text;
        int pick;        // the alternative chosen
        QString heard;   // a word of the shown text
        int start;       // where it lies in the request
        QString placed;  // the request's stretch it stands for
    };
    // Positions count in the full request, including leading tags and earlier pieces. In "a tag in
    // the middle", three 9-character tags plus "Hello " and a 9-character tag and a blank put
    // "world" at 43. In "the same word in two pieces", pick 1 gives 5, not the first "ja" at 0.
    const Case cases[] = {
        {"a tag in the middle", R"(\vol=100\\pit=100\\spd=100\Hello \Pit=200\ world)", 0, "world", 43, "world"},
        {"several tags", R"(\spd=150\eins \Pau=500\zwei \Emp\drei \Chr="Whisper"\vier)", 0, "vier", 53, "vier"},
        {"a tag inside the word", R"(ein wo\Mrk=1\rd hier)", 0, "word", 4, R"(wo\Mrk=1\rd)"},
        {"an escaped backslash", R"(C:\\temp ist hier)", 0, "hier", 13, "hier"},
        {"a mapped entry", R"(Ich bin \Map="Doktor"="Dr."\ Who)", 0, "Dr.", 8, R"(\Map="Doktor"="Dr."\)"},
        {"an unterminated tag", R"(eins \Pit=200 zwei)", 0, "zwei", 14, "zwei"},
        {"a later alternative", R"(\spd=150\Hallo! | How are \Pau=100\you? |Weather)", 1, "you?", 35, "you?"},
        {"the same word in two pieces", "ja | ja", 1, "ja", 5, "ja"},
        {"after pieces with tags", R"(eins \Pau=9\| zwei | drei vier)", 2, "vier", 26, "vier"},
        {"the first piece", R"(eins \Pau=9\zwei | drei)", 0, "zwei", 12, "zwei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random;
        random.values = {c.pick};
        const SpeechRequestText chosen = chooseAlternative(c.text, random);
        // The script is parsed from the tags and words as the voice receives them, and the heard
        // word is located in its shown text.
        const SpeechScript script = parseSpeechScript(chosen.tags + chosen.words);
        const int at = int(script.shown.indexOf(c.heard));
        ASSERT_GE(at, 0) << script.shown.toStdString();
        const std::optional<TextSpan> place = placeInRequest(chosen, script, at, int(c.heard.size()));
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(place->start, c.start);
        // A word shown through a Map tag, or broken by a tag inside it, stands for the whole
        // stretch of the request, tags included.
        EXPECT_EQ(c.text.mid(place->start, place->length), c.placed);
    }
}
