/*
 * Table-driven tests of the speech tag parsers: parseSpeechTags strips and reads tags only at the
 * start of a text, tagVolumeGain turns a tag volume into a gain, and parseSpeechScript turns tags
 * anywhere into a list of say, pause and mark steps with their settings and their place in the
 * shown text. describe flattens a script into one line so each case states its expected steps as a
 * string. The last test feeds thousands of pseudo-random texts built from tag pieces and checks
 * that steps stay in order and match the shown text.
 */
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
        // tagLength is the count of characters removed from the front, so it must equal input size
        // minus text size.
        EXPECT_EQ(parsed.tagLength, c.input.size() - c.text.size());
        EXPECT_EQ(parsed.tags.volume, c.volume);
        EXPECT_EQ(parsed.tags.pitchHz, c.pitch);
        EXPECT_EQ(parsed.tags.wordsPerMinute, c.speed);
    }
}

TEST(SpeechTags, VolumeBeyondTheNormalRangeIsLoudest)
{
    EXPECT_DOUBLE_EQ(tagVolumeGain(0), 0.0);
    // 10000 / 65535 is about 0.1526; 65535 gives full gain and anything above it stays at 1.
    EXPECT_NEAR(tagVolumeGain(10000), 0.1526, 1e-4);
    EXPECT_DOUBLE_EQ(tagVolumeGain(65535), 1.0);
    EXPECT_DOUBLE_EQ(tagVolumeGain(100000), 1.0);
}

namespace {

// A script in a few words: said text in [], its settings and how it maps to the shown text.
QString describe(const SpeechScript& script)
{
    QStringList parts;
    for (const SpeechStep& s : script.steps) {
        if (s.kind == SpeechStep::Pause) {
            // Pause and mark steps show only their value.
            parts.append(QStringLiteral("pause %1").arg(s.value));
            continue;
        }
        if (s.kind == SpeechStep::Mark) {
            parts.append(QStringLiteral("mark %1").arg(s.value));
            continue;
        }
        QString part = "[" + s.spoken + "]";
        if (s.settings.volume)
            part += QStringLiteral(" vol %1").arg(*s.settings.volume);
        if (s.settings.pitchHz)
            part += QStringLiteral(" pit %1").arg(*s.settings.pitchHz);
        if (s.settings.wordsPerMinute)
            part += QStringLiteral(" spd %1").arg(*s.settings.wordsPerMinute);
        if (s.settings.style == VoiceStyle::Monotone)
            part += " monotone";
        if (s.settings.style == VoiceStyle::Whisper)
            part += " whisper";
        if (s.stressed)
            part += " stressed";
        // Mapped steps say different text than they show, so only their shown range is printed.
        if (s.mapped)
            part += QStringLiteral(" shows %1+%2").arg(s.shownStart).arg(s.shownLength);
        else if (script.shown.mid(s.shownStart, s.shownLength) != s.spoken)
            part += " OUT OF STEP";
        parts.append(part);
    }
    return parts.join(" | ");
}

} // namespace

TEST(SpeechScript, TagsAnywhereActFromTheirPlace)
{
    struct Case {
        const char* name;
        QString input;
        QString shown;
        QString steps;
    };
    const Case cases[] = {
        {"plain", "Hello", "Hello", "[Hello]"},
        {"prosody from its place, reset", R"(a \spd=200\b \PIT=90\\vOl=5\c \Rst\d)", "a b c d",
         "[a ] | [b ] spd 200 | [c ] vol 5 pit 90 spd 200 | [d]"},
        {"pause and bookmark", R"(Hi \Pau=500\there\Mrk=7\.)", "Hi there.", "[Hi ] | pause 500 | [there] | mark 7 | [.]"},
        {"stress takes the next word only", R"(say \Emp\ this word)", "say  this word",
         "[say  ] | [this] stressed | [ word]"},
        {"map", R"(\Map="Doctor"="Dr."\ Who)", "Dr. Who", "[Doctor] shows 0+3 | [ Who]"},
        {"map shown empty", R"(a\Map="b c"=""\d)", "ad", "[a] | [b c] shows 1+0 | [d]"},
        {"map said empty is shown only", R"(a\Map=""="b"\c)", "abc", "[a] | [c]"},
        {"characters, quoted or not", R"(\Chr="Whisper"\a \chr=MONOTONE\b \Chr="Normal"\c \Chr="Loud"\d)", "a b c d",
         "[a ] whisper | [b ] monotone | [c d]"},
        {"context accepted", R"(\Ctx="Address"\a)", "a", "[a]"},
        {"backslash", R"(C:\\dir \\ x)", R"(C:\dir \ x)", R"([C:\dir \ x])"},
        {"unknown and malformed tags", R"(\Foo=1\a\Emp=1\\Pau=\\Pau=abc\\Mrk=-1\\Map="x"\\Vol=-5\\=7\b)", "ab", "[ab]"},
        {"huge values", R"(\Pau=3600000\\Vol=99999999999\\Spd=1000000\a)", "a", "pause 10000 | [a] spd 1000000"},
        {"unterminated tags run to the blank", R"(a \Pau=500 b \Map="x y" c \)", "a  b  y\" c ", "[a  b  y\" c ]"},
        {"nested quotes", R"(\Map="say "hi""="x"\y)", "y", "[y]"},
        {"a lone backslash", "a \\ b\\", "a  b", "[a  b]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpeechScript script = parseSpeechScript(c.input);
        EXPECT_EQ(script.shown, c.shown);
        // In the map cases the spoken text takes the place of the shown one: "Doctor" stands for
        // "Dr.", shown at offset 0 with length 3.
        EXPECT_EQ(describe(script), c.steps);
    }
}

TEST(SpeechScript, LastTextRepeatedAndEnormousMapsClamped)
{
    const SpeechScript again = parseSpeechScript(R"(\Lst\ and \lst\)", "Before.");
    EXPECT_EQ(again.shown, " and ");
    EXPECT_EQ(describe(again), "[Before.] shows 0+0 | [ and ] | [Before.] shows 5+0");
    EXPECT_FALSE(parseSpeechScript(R"(\Lst\)").isSilent()) << "says whatever came last";
    EXPECT_TRUE(parseSpeechScript(R"(\Vol=5\ \Mrk=1\)").isSilent());
    // The pause drops out of the spoken text, leaving the blanks on both sides of it.
    EXPECT_EQ(parseSpeechScript("a \\Pau=1\\ b").spokenText(), "a  b");

    const QString big(100000, u'x');
    const SpeechScript map = parseSpeechScript(R"(\Map=")" + big + R"("=")" + big + R"("\)");
    // Both sides of a huge map are cut to kMaxMappedLength characters.
    EXPECT_EQ(map.shown.size(), kMaxMappedLength);
    ASSERT_EQ(map.steps.size(), 1u);
    EXPECT_EQ(map.steps[0].spoken.size(), kMaxMappedLength);

    // Hostile texts of the reading's length are read in one pass, leaving no tag text behind.
    for (const QString& hostile : {QString(R"(\Map=")").repeated(5000), QString(R"(\"a)").repeated(10000)})
        EXPECT_FALSE(parseSpeechScript(hostile).shown.contains(u'\\'));
    // Each pair of backslashes is one literal backslash: 31000 give 15500.
    EXPECT_EQ(parseSpeechScript(QString(u'\\').repeated(31000)).shown, QString(u'\\').repeated(15500));
}

TEST(SpeechScript, AlternativesAreSplitOutsideTags)
{
    // The separator splits only outside tags: the one inside the quoted map and the escaped
    // backslash pair stay in their pieces.
    EXPECT_EQ(splitOutsideTags(R"(a|\Map="x|y"="z"\b|\\|c)", u'|'),
              QStringList({"a", R"(\Map="x|y"="z"\b)", R"(\\)", "c"}));
}

TEST(SpeechScript, AnyTextKeepsSoundAndShownTextInStep)
{
    // Random texts of tag pieces: whatever they hold, every said stretch is the shown text
    // it stands for, in order, and nothing is shown that was not written.
    const char* tokens[] = {"\\", "\\", "\"", "=", " ", "a", "Pau", "Map", "Emp", "Mrk", "Lst", "Rst", "Vol", "5", "|"};
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so every run checks the same 3000 texts;
    // the shift drops the low bits.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Each text has 0 to 23 pieces.
        for (int n = int(next() % 24); n > 0; --n)
            text += QLatin1String(tokens[next() % std::size(tokens)]);
        SCOPED_TRACE(text.toStdString());
        const SpeechScript script = parseSpeechScript(text, "last");
        int shownEnd = 0;
        for (const SpeechStep& s : script.steps) {
            // Steps must not overlap or go back in the shown text, and each must end inside it.
            ASSERT_GE(s.shownStart, shownEnd);
            ASSERT_LE(s.shownStart + s.shownLength, script.shown.size());
            if (s.kind == SpeechStep::Say && !s.mapped)
                ASSERT_EQ(script.shown.mid(s.shownStart, s.shownLength), s.spoken);
            shownEnd = s.shownStart + s.shownLength;
        }
        // The shown text is never longer than what was written.
        ASSERT_LE(script.shown.size(), text.size());
    }
}
