/*
 * Tests the reading side. The pure functions in speech_text build the tag prefix, round halves to
 * even and map a heard word back into the box's text. ReadingCommands and AgentEvents are driven
 * through the fixture's fake view and character. Every command first cuts the text to the maximum
 * length and skips a missing character. Words reported by the engine are marked only while their
 * reading lasts; speechEnded for the same text, stop, or an edit ends the marking.
 */
#include "common/test_support.h"
#include "reading/agent_events.h"
#include "reading/reading_commands.h"
#include "reading_fixture.h"
#include "reading/speech_text.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct ReadingTest : ReadingFixture {
    // Sets the text and fires the change handler as a real edit would, so the Read button and the
    // marking react.
    void type(const QString& text)
    {
        view.setText(text);
        commands.speakTextChanged();
    }
};

} // namespace

TEST(SpeechText, TagsComeFirstUnlessStandard)
{
    struct Case {
        const char* name;
        bool standard;
        std::int64_t volume;
        int pitch, speed;
        QString text, expected;
    };
    // Each tag has the form \name=value\, so adjacent tags show a doubled backslash. In standard
    // mode the user's text goes out unchanged, with no prefix at all.
    const Case cases[] = {
        {"tags, then text", false, 75000, 175, 150, "Guten Tag", R"(\vol=75000\\pit=175\\spd=150\Guten Tag)"},
        {"slider limits", false, 10000, 400, 50, "a", R"(\vol=10000\\pit=400\\spd=50\a)"},
        {"user tags follow ours", false, 100000, 50, 250, R"(\spd=90\hi)", R"(\vol=100000\\pit=50\\spd=250\\spd=90\hi)"},
        {"standard keeps user tags", true, 75000, 175, 150, R"(\spd=90\hi)", R"(\spd=90\hi)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(reading::buildSpeechText(k.text, k.standard, k.volume, k.pitch, k.speed), k.expected);
    }
}

TEST(SpeechText, RoundsHalvesToEven)
{
    // 207.5 goes to the even 208, and 208.5 stays at 208. 95.5 goes to 96, and -0.5 goes to 0.
    EXPECT_EQ(reading::roundHalfEven(207.5), 208);
    EXPECT_EQ(reading::roundHalfEven(208.5), 208);
    EXPECT_EQ(reading::roundHalfEven(95.5), 96);
    EXPECT_EQ(reading::roundHalfEven(-0.5), 0);
}

TEST_F(ReadingTest, ReadSetsBalloonAndLanguageThenSpeaksTaggedText)
{
    view.values[Control::StandardBox] = 0;
    view.values[Control::BalloonBox] = 0;
    // Slider value 10 appears as vol=10000 in the spoken text.
    view.values[Control::VolumeSlider] = 10;
    state.speechPitch = 400;
    state.speechSpeed = 50;
    c->style = 0x7;
    type("a");
    commands.read();
    // The unticked balloon box clears bit 0x1, taking 0x7 to 0x6.
    EXPECT_EQ(c->style, 0x6u);
    EXPECT_EQ(c->languageIds, std::vector<std::uint32_t>{1033});
    EXPECT_EQ(c->spoken, QStringList{R"(\vol=10000\\pit=400\\spd=50\a)"});
    EXPECT_EQ(view.selStart, 0);
    // After reading, the whole text is selected.
    EXPECT_EQ(view.selLength, 1);
}

TEST_F(ReadingTest, EmptyTextSpeaksNothingButStillSetsStyleAndLanguage)
{
    view.values[Control::BalloonBox] = 1;
    commands.read();
    EXPECT_TRUE(c->spoken.isEmpty());
    // With the balloon box ticked, the style still becomes 1 although nothing is spoken.
    EXPECT_EQ(c->style, 1u);
    EXPECT_EQ(c->languageIds.size(), 1u);
    EXPECT_EQ(view.selLength, 0);
}

TEST_F(ReadingTest, EveryCommandCutsTheTextFirst)
{
    using Command = void (ReadingCommands::*)();
    const std::pair<const char*, Command> each[] = {{"animate", &ReadingCommands::animate},
                                                    {"stop", &ReadingCommands::stop},
                                                    {"read", &ReadingCommands::read},
                                                    {"move", &ReadingCommands::move}};
    for (const auto& [name, command] : each) {
        SCOPED_TRACE(name);
        // One character over the 33000 limit is cut by every command, stop included.
        type(QString(33001, 'x'));
        (commands.*command)();
        EXPECT_EQ(view.text().size(), 33000);
    }
    // Text exactly at the limit stays as it is, and stop still reaches the character.
    type(QString(33000, 'y'));
    commands.stop();
    EXPECT_EQ(view.text().size(), 33000);
    EXPECT_EQ(c->calls.last(), "stop");
}

TEST_F(ReadingTest, AnimatePlaysARandomEntryAndPausesTheButton)
{
    view.names = {"Wave", "Greet", "Read"};
    // A random r picks index floor(r × 3). So 0.99 gives 2 (Read), 0.0 gives 0 (Wave) and 0.5
    // gives 1 (Greet).
    randoms = {0.99, 0.0, 0.5};
    commands.animate();
    commands.animate();
    commands.animate();
    EXPECT_EQ(c->calls, QStringList({"play Read", "play Wave", "play Greet"}));
    EXPECT_FALSE(view.isEnabled(Control::Animate));
    // Animate stays disabled while the pause timer runs; animatePauseEnded undoes both.
    EXPECT_TRUE(animatePauseTimer.active);
    commands.animatePauseEnded();
    EXPECT_TRUE(view.isEnabled(Control::Animate));
    EXPECT_FALSE(animatePauseTimer.active);

    view.names.clear();
    commands.animate(); // nothing to play: dropped quietly
    EXPECT_EQ(c->calls.size(), 3);
}

TEST_F(ReadingTest, MoveStaysInsideTheSquare)
{
    // Each move uses two randoms, for x and y, over 0..599. So 0.0 and 0.999999 give 0,599, and
    // 0.5 and 0.25 give 300,150.
    randoms = {0.0, 0.999999, 0.5, 0.25};
    commands.move();
    commands.move();
    EXPECT_EQ(c->calls, QStringList({"moveTo 0,599", "moveTo 300,150"}));
}

TEST_F(ReadingTest, ReadButtonFollowsTheTextAndTheFocus)
{
    type("x");
    EXPECT_TRUE(view.isEnabled(Control::Read));
    view.selStart = 1;
    // Focusing a box that holds text makes Read the default button and selects the whole text.
    commands.speakTextGotFocus();
    EXPECT_EQ(view.defaultBtn, Control::Read);
    EXPECT_EQ(view.selStart, 0);
    EXPECT_EQ(view.selLength, 1);

    type("");
    EXPECT_FALSE(view.isEnabled(Control::Read));
    // An empty box disables Read and returns the default button to the window, even when focus
    // arrives.
    EXPECT_EQ(view.defaultBtn, Control::Window);
    view.selStart = 0;
    view.selLength = 0;
    commands.speakTextGotFocus();
    EXPECT_EQ(view.defaultBtn, Control::Window);
}

TEST_F(ReadingTest, EnableControlsHonoursTheSoundSettings)
{
    agent.soundEffectsOn = false;
    commands.enableControls();
    // Only the sound-effects box follows the agent's setting; the others stay enabled.
    EXPECT_FALSE(view.isEnabled(Control::SoundEffectsBox));
    EXPECT_TRUE(view.isEnabled(Control::StopBeforeNextBox));
    EXPECT_TRUE(view.isEnabled(Control::AnimationList));
}

TEST_F(ReadingTest, CommandsWithoutACharacterDoNothingHarmful)
{
    // The fixture's character c still exists but is no longer current, so it must record no calls.
    state.character = nullptr;
    view.names = {"Wave"};
    type("Hallo");
    commands.animate();
    commands.stop();
    commands.read();
    commands.move();
    EXPECT_TRUE(c->calls.isEmpty());
}

TEST_F(ReadingTest, AgentEventsDriveTheWindow)
{
    AgentEvents events(view, state, settings, agent, recordingStatusTimer);
    events.command("Hide");
    // Hide leaves the property sheet closed; only AdvCharOptions opens it.
    EXPECT_FALSE(agent.propertySheetVisible);
    events.command("AdvCharOptions");
    EXPECT_TRUE(agent.propertySheetVisible);

    view.enabled[Control::SoundEffectsBox] = true;
    agent.soundEffectsOn = false;
    events.agentPropertyChange();
    EXPECT_FALSE(view.isEnabled(Control::SoundEffectsBox));
    // The box is disabled but keeps its tick.
    EXPECT_EQ(view.values[Control::SoundEffectsBox], 1) << "the tick stays";

    state.finishedText = "Finished!";
    view.visible[Control::RecordingStatus] = true;
    // Progress is shown as its plain number, even a negative one.
    events.speechProgress(-42);
    EXPECT_EQ(view.caption(Control::RecordingStatusText), "-42");
    events.speechFinished();
    EXPECT_EQ(view.caption(Control::RecordingStatusText), "Finished!");
    // Finishing shows the state's finishedText and starts the timer whose end hides the status.
    EXPECT_TRUE(recordingStatusTimer.active);
    events.hideRecordingStatus();
    EXPECT_FALSE(view.isVisible(Control::RecordingStatus));
    EXPECT_FALSE(recordingStatusTimer.active);

    view.values[Control::SoundEffectsBox] = 0;
    events.soundEffectsClicked();
    EXPECT_EQ(c->soundEffects, std::vector<bool>{false});

    c->style = 0x3;
    view.values[Control::BalloonBox] = 0;
    // Unticking the balloon box saves "deaktiv" and clears bit 0x1, taking 0x3 to 0x2.
    events.balloonClicked();
    EXPECT_EQ(settings.values.value("blase"), "deaktiv");
    EXPECT_EQ(c->style, 0x2u);
}

TEST(SpeechText, WordsHeardMapIntoTheTextPastTheTags)
{
    struct Case {
        const char* name;
        int position, length, tagLength, textLength;
        std::optional<reading::TextRange> expected;
    };
    // The position counts in the spoken string, tags included. For 36 with 30 tags, the word
    // starts at 6. For 28..33 it is clipped to the text start, giving {0,3}. For 48 with length 6
    // it becomes 18, clipped to the 20-character text, giving {18,2}. Position 50 falls at 20,
    // past the text.
    const Case cases[] = {
        {"no tags", 6, 4, 0, 20, reading::TextRange{6, 4}},
        {"past the tags", 36, 5, 30, 20, reading::TextRange{6, 5}},
        {"inside the tags", 3, 4, 30, 20, std::nullopt},
        {"across the tags' end", 28, 5, 30, 20, reading::TextRange{0, 3}},
        {"across the cut", 48, 6, 30, 20, reading::TextRange{18, 2}},
        {"beyond the cut", 50, 3, 30, 20, std::nullopt},
        {"empty word", 35, 0, 30, 20, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(reading::wordInText(k.position, k.length, k.tagLength, k.textLength), k.expected);
    }
}

TEST_F(ReadingTest, WordsOfTheBoxAreMarkedUntilTheReadingEnds)
{
    view.values[Control::StandardBox] = 0;
    // kMaxTextLength − 2 x's plus ten characters is eight over the limit, so the cut leaves the
    // x's followed by "Ha".
    type(QString(ReadingCommands::kMaxTextLength - 2, u'x') + "Hallo Welt");
    commands.read();
    ASSERT_EQ(c->spoken.size(), 1);
    const QString spoken = c->spoken[0];
    // The first x marks where the tag prefix ends.
    const int tags = int(spoken.indexOf(u'x'));
    ASSERT_GT(tags, 0);
    EXPECT_EQ(view.text().size(), ReadingCommands::kMaxTextLength) << "read after the cut";

    // A word running past the cut is marked up to it.
    commands.wordSpoken(spoken, tags + ReadingCommands::kMaxTextLength - 2, 5);
    EXPECT_EQ(view.spokenWord, qMakePair(ReadingCommands::kMaxTextLength - 2, 2));
    // Words from a different spoken string are ignored.
    commands.wordSpoken("some other text", 0, 4);
    EXPECT_EQ(view.spokenWord, qMakePair(ReadingCommands::kMaxTextLength - 2, 2)) << "not read from the box";
    EXPECT_EQ(view.selStart, 0);
    EXPECT_EQ(view.selLength, ReadingCommands::kMaxTextLength) << "the selection stays";

    commands.speechEnded("some other text");
    EXPECT_EQ(view.spokenWord.first, ReadingCommands::kMaxTextLength - 2);
    // Only the end of the reading that belongs to the box clears the marking.
    commands.speechEnded(spoken);
    EXPECT_EQ(view.spokenWord.first, -1);
}

TEST_F(ReadingTest, StopOrAnEditEndsTheMarking)
{
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "edit");
        type("eins zwei drei");
        commands.read();
        const QString spoken = c->spoken.last();
        // No prefix precedes the text here, since position 5 maps straight to 5, "zwei".
        commands.wordSpoken(spoken, 5, 4);
        EXPECT_EQ(view.spokenWord, qMakePair(5, 4));
        if (stop)
            commands.stop();
        else
            type("eins zwei");
        EXPECT_EQ(view.spokenWord.first, -1);
        // After stop or an edit, later words from the same spoken string mark nothing.
        commands.wordSpoken(spoken, 10, 4);
        EXPECT_EQ(view.spokenWord.first, -1) << "late words of that reading mark nothing";
    }
}
