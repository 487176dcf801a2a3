/*
 * Tests CharacterChoice, which asks for a character file through a dialog and loads it through the
 * agent. On success it replaces the current character, stores its path, then places, shows and
 * greets with it. On failure it reports the problem and falls back to the default character, or
 * drops it. The fixture adds ReadingCommands to the shared fakes, and the dialog answers queued
 * with answer() are consumed by chooseAnother.
 */
#include "common/form_fixture.h"
#include "common/test_support.h"
#include "reading/character_choice.h"
#include "reading/reading_commands.h"

#include <gtest/gtest.h>

namespace {

struct ChoiceTest : ::testing::Test, FormFixture {
    // Members are built in declaration order, so commands exists before choice takes a reference
    // to it.
    ReadingCommands commands{view, state, agent, animatePauseTimer, context.random};
    CharacterChoice choice{view, state, settings, dialogs, agent, context.abort, commands};
    FakeCharacter* old = nullptr;
    const QString genie = "/home/u/Genie.acs";

    void SetUp() override
    {
        agent.load(kCharacterId, state.characterPath);
        // old keeps the first character so that later checks can tell whether it was replaced.
        old = character();
        state.character = old;
        view.names = {"Old"};
        // Only paths in loadable load; adding genie makes choosing it succeed.
        agent.loadable.insert(genie);
    }
    void answer(Dialogs::Outcome outcome, const QString& path = {}) { dialogs.fileAnswers.push_back({outcome, path}); }
};

} // namespace

TEST_F(ChoiceTest, CancelChangesNothing)
{
    answer(Dialogs::Outcome::Cancelled);
    choice.chooseAnother();
    // The dialog opens in /chars/ with a filter for .acs files.
    EXPECT_EQ(dialogs.fileRequests.front().initialDir, "/chars/");
    EXPECT_EQ(dialogs.fileRequests.front().filter, "Microsoft Agent Characters (*.acs)|*.acs");
    EXPECT_EQ(state.character, old);
    EXPECT_TRUE(agent.unloads.isEmpty());
    EXPECT_EQ(view.names, QStringList{"Old"});
    EXPECT_TRUE(settings.writes.isEmpty());
}

TEST_F(ChoiceTest, DialogFailureReportsAndDropsTheCharacter)
{
    answer(Dialogs::Outcome::Failed, "/x/y.acs");
    choice.chooseAnother();
    // Two messages appear: one carrying the failed path, then one with an empty path.
    EXPECT_EQ(dialogs.messages, QStringList({"Fehler! Error! ¡Erore! /x/y.acs", "Fehler! Error! ¡Erore! "}));
    EXPECT_EQ(state.character, nullptr);
    EXPECT_TRUE(agent.unloads.isEmpty()) << "the old character stays on screen";
    // With no character set, read must still run without failing.
    commands.read(); // later commands must not fail
}

// A refused file costs nothing the user has: the default character takes its place. Only
// when that one cannot be loaded either does the program end.
TEST_F(ChoiceTest, RefusedFileFallsBackToTheDefaultCharacter)
{
    settings.values["pfad"] = genie;
    settings.values["Brzina"] = "200";
    view.setText("the user's text");
    agent.nextCharacter()->animations = {"Greet"};
    // readme.txt is not in loadable, so loading it is refused.
    answer(Dialogs::Outcome::Chosen, "/home/u/readme.txt");
    choice.chooseAnother();
    EXPECT_EQ(dialogs.messages, QStringList{"Error!!! Agent is not OK!"});
    EXPECT_FALSE(settings.values.contains("pfad")) << "the next start takes the default too";
    // abortCode stays -1 because the default character could still be loaded.
    EXPECT_EQ(abortCode, -1);
    EXPECT_EQ(agent.loads.last(), "/chars/merlin.acs");
    FakeCharacter* c = character();
    ASSERT_TRUE(c);
    EXPECT_EQ(state.character, c);
    // The user's text and unrelated settings survive the fallback.
    EXPECT_EQ(view.text(), "the user's text");
    EXPECT_EQ(settings.values.value("Brzina"), "200");
    EXPECT_EQ(view.names, QStringList{"Greet"});
    EXPECT_TRUE(c->calls.contains("show"));
    EXPECT_TRUE(view.isEnabled(Control::Stop));

    // With the default file also refused, both loads fail.
    agent.loadable.remove("/chars/merlin.acs");
    settings.values["pfad"] = genie;
    dialogs.messages.clear();
    answer(Dialogs::Outcome::Chosen, "/home/u/readme.txt");
    choice.chooseAnother();
    EXPECT_EQ(dialogs.messages, QStringList{"Error!!! Agent is not OK!"});
    EXPECT_FALSE(settings.values.contains("pfad"));
    // abortCode 1 means the program was asked to end.
    EXPECT_EQ(abortCode, 1);
}

TEST_F(ChoiceTest, NewCharacterIsPlacedShownAndGreets)
{
    agent.nextCharacter()->animations = {"Greet", "Wave"};
    settings.values["poruka"] = "Servus | Grüezi";
    answer(Dialogs::Outcome::Chosen, genie);
    choice.chooseAnother();

    FakeCharacter* c = character();
    ASSERT_NE(c, old);
    EXPECT_EQ(state.character, c);
    // The old character is unloaded by its id before the new one takes over.
    EXPECT_EQ(agent.unloads, QStringList{"CharacterID"});
    EXPECT_EQ(settings.values.value("pfad"), genie);
    EXPECT_TRUE(state.characterChosen);
    EXPECT_EQ(view.names, QStringList({"Greet", "Wave"}));
    EXPECT_EQ(c->left(), 238);
    EXPECT_EQ(c->top(), 76);
    // The greeting is the stored poruka value, spoken as it is right after show.
    EXPECT_EQ(c->calls, QStringList({"show", "speak Servus | Grüezi"}));
    EXPECT_EQ(view.broughtToFront, 1);
    ASSERT_EQ(c->commands.size(), 1);
    EXPECT_EQ(c->commands[0].first, "AdvCharOptions");
    // One menu command is registered, under that id and caption.
    EXPECT_EQ(c->commands[0].second, "&Advanced Character Options");
    EXPECT_EQ(view.focused, Control::AnimationList);
    EXPECT_EQ(view.defaultBtn, Control::Animate);
    EXPECT_TRUE(view.isEnabled(Control::Stop));
}

TEST_F(ChoiceTest, WithoutGreetingThePhrasesOfTheLanguageAreSpoken)
{
    // Each case gives the language code before the choice, how the spoken phrase starts, the code
    // afterwards, and the language id passed to the character.
    const struct {
        const char* code;
        const char* startsWith;
        const char* codeAfter;
        std::uint32_t languageId;
    } cases[] = {
        {"&H407", "Hallo! | Wie geht es dir?", "&H407", 1031},
        {"&H409", "Hallo! | How are you?", "&H409", 1033},
        {"&H0C0A", "¡Hola!  | ¿Como te va?", "&H0C0A", 3082},
        {"&H0419", "¡Buon giorno!  | Come stai?", "&H0410", 1049},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        state.languageCode = k.code;
        answer(Dialogs::Outcome::Chosen, genie);
        choice.chooseAnother();
        FakeCharacter* c = character();
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->spoken.last().startsWith(QString::fromUtf8(k.startsWith)));
        EXPECT_EQ(state.languageCode, k.codeAfter);
        EXPECT_EQ(c->languageIds.front(), k.languageId);
    }
    // These check the length of each phrase list by counting its separators.
    EXPECT_EQ(CharacterChoice::greetingPhrases("&H407").count('|'), 5);
    EXPECT_EQ(CharacterChoice::greetingPhrases("&H0C0A").count('|'), 6);
}

TEST_F(ChoiceTest, AnimationListClickAndDoubleClick)
{
    view.enabled[Control::Animate] = false;
    // A single click only re-enables Animate.
    choice.animationListClick();
    EXPECT_TRUE(view.isEnabled(Control::Animate));
    view.names = {"Only"};
    // A double click plays the one listed name on the current character and disables Animate.
    choice.animationListDoubleClick();
    EXPECT_EQ(old->calls, QStringList{"play Only"});
    EXPECT_FALSE(view.isEnabled(Control::Animate));
}
