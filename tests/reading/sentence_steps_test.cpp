#include "common/test_support.h"
#include "reading/reading_commands.h"
#include "reading/sentence_steps.h"
#include "reading_fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(SentenceSteps, StartsAfterEndMarksAndLineBreaks)
{
    struct Case {
        const char* text;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"Eins. Zwei! Drei? Vier", {0, 6, 12, 18}},
        {"  Hallo...  Wer da?\"  Ich.", {2, 12, 22}},
        {"Titel\n\nText ohne Punkt", {0, 7}},
        {"3.5 Liter. www.x.de ist gut", {0, 11}},
        {"¿Qué? ¡Nada!", {0, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reading::sentenceStarts(QString::fromUtf8(c.text)), c.starts) << c.text;
}

TEST(SentenceSteps, StepsCountInTheWholeTextAndKeepItsTags)
{
    const QString plain = "Eins. Zwei. Drei.";
    const QString tagged = R"(Eins. \spd=200\Zwei. \Pau=300\Drei.)";
    struct Case {
        const QString* text;
        int from;
        int heard;
        int step;
        std::optional<int> to;
    };
    const Case cases[] = {
        {&plain, 0, 0, 1, 6},        // from the first to the second
        {&plain, 0, 8, 1, 12},       // heard in the second: on to the third
        {&plain, 0, 8, -1, 0},       // back to the first
        {&plain, 0, 2, -1, 0},       // nothing before the first: the first again
        {&plain, 12, 2, 1, std::nullopt},  // nothing after the last
        {&plain, 6, 0, -1, 0},       // the speech began at the second sentence
        {&plain, 6, 6, -1, 6},       // and is now in the third
        {&tagged, 0, 0, 1, 6},       // the tag before "Zwei." stays with it
        {&tagged, 6, 6, 1, std::nullopt},
        {&tagged, 6, 0, 1, 21},      // the pause goes with "Drei."
        {&tagged, 21, 0, -1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reading::sentenceStep(*c.text, c.from, c.heard, c.step), c.to)
            << c.text->toStdString() << " from " << c.from << " heard " << c.heard << " step " << c.step;
    }
    EXPECT_EQ(reading::sentenceStep("   ", 0, 0, 1), std::nullopt);
    EXPECT_EQ(reading::sentenceStep("Eins. Zwei.|Drei. Vier.", 0, 0, 1), std::nullopt);
}

// In a text of alternatives the steps stay inside the one being said, which keeps the
// text's leading tags.
TEST(SentenceSteps, StepsInAlternativesStayInTheOneBeingSaid)
{
    const QString text = R"(\Pit=200\Eins. Zwei.|Drei. Vier. Fünf.| Sechs.)";
    const int tags = 9;
    struct Case {
        int heardAt;
        int step;
        std::optional<QString> said;
        int offset;
    };
    const Case cases[] = {
        {tags + 0, 1, R"(\Pit=200\Zwei.)", 6},             // first alternative, on to "Zwei."
        {tags + 6, 1, std::nullopt, 0},                    // nothing after its last sentence
        {tags + 6, -1, R"(\Pit=200\Eins. Zwei.)", 0},
        {tags + 12, 1, R"(\Pit=200\Vier. Fünf.)", 18},     // second alternative
        {tags + 18, -1, R"(\Pit=200\Drei. Vier. Fünf.)", 12},
        {tags + 32, -1, R"(\Pit=200\Sechs.)", 31},         // the third, after its blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heardAt);
        SCOPED_TRACE(c.step);
        const auto step = reading::sentenceStepInAlternative(text, c.heardAt, c.step);
        ASSERT_EQ(step.has_value(), c.said.has_value());
        if (step) {
            EXPECT_EQ(step->said, *c.said);
            EXPECT_EQ(step->offset, c.offset);
        }
    }
}

namespace {

struct StepTest : ReadingFixture {
    void SetUp() override
    {
        ReadingFixture::SetUp();
        view.values[Control::StandardBox] = 0;
        view.values[Control::VolumeSlider] = 10;
        state.speechPitch = 400;
        state.speechSpeed = 50;
    }
    // The character says the last text it was given, last heard at `position`.
    void hear(int position) { c->speaking = SpeechPosition{c->spoken.last(), position}; }
};

} // namespace

TEST_F(StepTest, PauseHoldsOnlyWhatIsBeingSaidAndReadReplacesAHeldReading)
{
    commands.pauseOrResume();
    EXPECT_TRUE(c->calls.isEmpty()) << "nothing being read";
    view.setText("Eins.");
    commands.read();
    hear(0);
    commands.pauseOrResume();
    commands.pauseOrResume();
    EXPECT_EQ(c->calls.filter(QRegularExpression("^(pause|resume)$")), (QStringList{"pause", "resume"}));

    // Read! while held reads the new text at once instead of queueing it behind.
    commands.pauseOrResume();
    c->calls.clear();
    commands.read();
    EXPECT_EQ(c->calls.filter(QRegularExpression("^(stop|speak)")),
              (QStringList{"stop", R"(speak \vol=10000\\pit=400\\spd=50\Eins.)"}));

    state.character = nullptr;
    commands.pauseOrResume();
    commands.stepSentence(1);
}

TEST_F(StepTest, SentenceStepsSpeakOnFromTheSentenceWithTheTags)
{
    view.setText("Eins. Zwei. Drei.");
    commands.stepSentence(1);
    EXPECT_TRUE(c->spoken.isEmpty()) << "nothing being read";
    commands.read();
    hear(7);
    commands.stepSentence(1);
    EXPECT_EQ(c->spoken.last(), R"(\vol=10000\\pit=400\\spd=50\Drei.)");
    hear(0);
    commands.stepSentence(-1);
    EXPECT_EQ(c->spoken.last(), R"(\vol=10000\\pit=400\\spd=50\Zwei. Drei.)");
    hear(0);
    commands.stepSentence(1);
    hear(0);
    const auto said = c->spoken.size();
    commands.stepSentence(1);
    EXPECT_EQ(c->spoken.size(), said) << "nothing after the last sentence";
    EXPECT_EQ(c->calls.count("stop"), 3);

    // Something else being said (a proverb, the clipboard) is not stepped through.
    c->speak("Anderes. Noch was.");
    hear(0);
    commands.stepSentence(1);
    EXPECT_EQ(c->spoken.last(), "Anderes. Noch was.");
}

// A text of alternatives steps once a word of the one being said has been heard, and its
// words still mark the box where they stand.
TEST_F(StepTest, SentenceStepsInAlternativesFollowTheWordsHeard)
{
    view.setText("Eins. Zwei.|Drei. Vier.");
    commands.read();
    const QString spoken = c->spoken.last();
    const int tags = int(spoken.size() - view.text().size());
    hear(0);
    commands.stepSentence(1);
    EXPECT_EQ(c->spoken.size(), 1) << "no word heard yet: which alternative is unknown";
    commands.wordSpoken(spoken, tags + 12, 4);  // "Drei"
    commands.stepSentence(1);
    const QString vier = c->spoken.last();
    EXPECT_EQ(vier, R"(\vol=10000\\pit=400\\spd=50\Vier.)");
    hear(0);
    commands.wordSpoken(vier, int(vier.indexOf(u'V')), 4);
    EXPECT_EQ(view.spokenWord, qMakePair(18, 4)) << "\"Vier\" in the box";
    commands.stepSentence(-1);
    EXPECT_EQ(c->spoken.last(), R"(\vol=10000\\pit=400\\spd=50\Drei. Vier.)");
}

// After a step the speech starts further into the box: its words still mark the right place.
TEST_F(StepTest, WordsAfterAStepMarkTheBoxWhereTheyStand)
{
    view.setText("Eins. Zwei. Drei.");
    commands.read();
    hear(0);
    commands.stepSentence(1);
    const QString spoken = c->spoken.last();
    const int tags = int(spoken.indexOf(u'Z'));
    commands.wordSpoken(spoken, tags, 4);
    EXPECT_EQ(view.spokenWord, qMakePair(6, 4)) << "\"Zwei\" in the box";
    commands.speechEnded(spoken);
    EXPECT_EQ(view.spokenWord.first, -1);
}
