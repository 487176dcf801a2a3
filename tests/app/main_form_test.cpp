/*
 * Drives MainForm against the fakes of FormFixture and checks the fakes afterwards. It covers the
 * load with defaults and with stored values, a character that cannot be loaded, what the unload
 * saves, the character following minimise, the secondary windows, the greeting and the daily
 * pages. A test that needs a second, untouched state builds another FormFixture.
 */
#include "app/main_form.h"
#include "app/secondary_windows.h"
#include "common/form_fixture.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

namespace {

// Base classes are built before members, so the fixture's context exists before form takes it.
struct MainFormTest : ::testing::Test, FormFixture {
    MainForm form{context};
};

// Records which secondary windows the form opens and closes.
struct RecordingWindows : SecondaryWindows {
    // The calls are kept in order, so the test can check the order in which windows open and
    // close.
    void openEngineWindow() override { calls.append("open engine"); }
    void openHelpWindow() override { calls.append("open help"); }
    void closeEngineWindow() override { calls.append("close engine"); }
    void closeHelpWindow() override { calls.append("close help"); }
    QStringList calls;
};

} // namespace

TEST_F(MainFormTest, FirstStartRestoresDefaultsAndShowsTheCharacter)
{
    // The fake hands this character to the next load, so it has to be set up first.
    agent.nextCharacter()->animations = {"Wave", "Greet"};
    // 0x10 has bit 0 clear; the 0x11 expected afterwards shows that the load sets only that bit.
    agent.nextCharacter()->style = 0x10;
    form.load();

    EXPECT_EQ(view.value(Control::StandardBox), 1);
    EXPECT_FALSE(view.isEnabled(Control::SpeedSlider));
    EXPECT_EQ(view.value(Control::BalloonBox), 1);
    // The "absent" default tells a missing key apart from a stored empty value.
    EXPECT_EQ(settings.values.value("blase", "absent"), QString()) << "ticking the box stores an empty flag";
    EXPECT_EQ(view.caption(Control::SpeedValue), "150");
    EXPECT_EQ(view.caption(Control::PitchValue), "175");
    EXPECT_EQ(view.caption(Control::VolumeValue), "75");
    EXPECT_EQ(state.speechSpeed, 150);
    EXPECT_EQ(state.speechPitch, 175);
    // 75000 is 1000 × the volume of 75.
    EXPECT_EQ(state.speechVolume, 75000);

    FakeCharacter* c = character();
    ASSERT_TRUE(c);
    EXPECT_EQ(state.character, c);
    // 1033 is 0x0409 in decimal, used here while languageCode is empty.
    EXPECT_EQ(c->languageIds, std::vector<std::uint32_t>{1033});
    EXPECT_EQ(view.names, QStringList({"Wave", "Greet"}));
    EXPECT_EQ(c->left(), 208);
    EXPECT_EQ(c->top(), 96);
    EXPECT_EQ(c->calls, QStringList{"show"});
    EXPECT_EQ(c->style, 0x11u) << "balloon bit set, other bits kept";
    EXPECT_TRUE(greetingTimer.active);
    EXPECT_TRUE(view.isEnabled(Control::Stop));
    EXPECT_TRUE(view.isEnabled(Control::Move));
    EXPECT_TRUE(view.isEnabled(Control::SpeakText));
    EXPECT_TRUE(view.windowColour);
    EXPECT_FALSE(view.isEnabled(Control::Read)) << "nothing to read yet";
    EXPECT_EQ(abortCode, -1);
}

TEST_F(MainFormTest, StoredValuesAreRestoredAndNonsenseIgnored)
{
    // "abc" for the pitch and "1000" for the volume leave those sliders at 175 and 75, as they are
    // without settings.
    settings.values = {{"stand", "deaktiv"}, {"blase", "nein"}, {"Brzina", "200.5"}, {"ton", "abc"}, {"visi", "1000"}};
    // 0x0419 is 1049 in decimal, the id the character is expected to get.
    state.languageCode = "&H0419";
    // With the balloon box unticked, only bit 0 is cleared: 0xFF becomes 0xFE.
    agent.nextCharacter()->style = 0xFF;
    form.load();

    EXPECT_EQ(view.value(Control::StandardBox), 0);
    EXPECT_TRUE(view.isEnabled(Control::SpeedSlider));
    EXPECT_EQ(view.value(Control::BalloonBox), 0);
    EXPECT_EQ(settings.values.value("blase"), "nein") << "an unticked box runs no handler at load";
    EXPECT_EQ(view.value(Control::SpeedSlider), 200) << "200.5 rounds half to even";
    EXPECT_EQ(view.value(Control::PitchSlider), 175);
    EXPECT_EQ(view.value(Control::VolumeSlider), 75);
    EXPECT_EQ(state.speechSpeed, 200);
    EXPECT_EQ(character()->languageIds, std::vector<std::uint32_t>{1049});
    EXPECT_EQ(character()->style, 0xFEu);
}

TEST_F(MainFormTest, UnloadableCharacterEndsWithoutWritingAnythingButThePathRemoval)
{
    // With nothing loadable, every character load fails.
    agent.loadable.clear();
    settings.values = {{"pfad", "/chars/broken.acs"}};
    // Cleared so that only writes made by the load are counted.
    settings.writes.clear();
    form.load();
    EXPECT_EQ(dialogs.messages, QStringList{"Error!!! Agent is not OK!"});
    EXPECT_EQ(abortCode, 1);
    EXPECT_FALSE(settings.values.contains("pfad"));
    EXPECT_EQ(settings.writes, QStringList{"blase"}) << "only the check box restore wrote before the load";
    EXPECT_FALSE(greetingTimer.active);
}

TEST_F(MainFormTest, UnloadSavesSliderValuesOnlyWithoutStandard)
{
    form.load();
    // Written after the load, so this checks that an unload with Standard ticked does not
    // overwrite it.
    settings.values["Brzina"] = "90";
    form.onUnload();
    EXPECT_EQ(settings.values.value("stand", "absent"), QString());
    EXPECT_EQ(settings.values.value("Brzina"), "90") << "older values stay";
    EXPECT_EQ(agent.unloads, QStringList{"CharacterID"});
    EXPECT_EQ(state.character, nullptr);

    FormFixture other;
    MainForm form2(other.context);
    form2.load();
    other.view.setValue(Control::StandardBox, 0);
    // Setting a value in the view runs no handler, so the test calls the form's handler itself.
    form2.onClicked(Control::StandardBox);
    for (auto [slider, v] : {std::pair{Control::SpeedSlider, 200}, {Control::PitchSlider, 100}, {Control::VolumeSlider, 50}}) {
        other.view.setValue(slider, v);
        form2.onValueChanged(slider);
    }
    form2.onUnload();
    EXPECT_EQ(other.settings.values.value("stand"), "deaktiv");
    EXPECT_EQ(other.settings.values.value("Brzina"), "200");
    EXPECT_EQ(other.settings.values.value("ton"), "100");
    EXPECT_EQ(other.settings.values.value("visi"), "50");
}

TEST_F(MainFormTest, CharacterFollowsMinimizeOnlyAfterAChoice)
{
    form.load();
    FakeCharacter* c = character();
    c->calls.clear();
    view.state = MainView::WindowState::Minimized;
    form.onResize(); // the first notice is swallowed
    form.onResize(); // no character chosen in this run
    EXPECT_TRUE(c->calls.isEmpty());

    state.characterChosen = true;
    const struct {
        MainView::WindowState state;
        const char* call;
    } cases[] = {{MainView::WindowState::Minimized, "hide fast"},
                 {MainView::WindowState::Normal, "show fast"},
                 {MainView::WindowState::Maximized, nullptr}};
    for (const auto& k : cases) {
        c->calls.clear();
        view.state = k.state;
        form.onResize();
        EXPECT_EQ(c->calls, k.call ? QStringList{k.call} : QStringList{});
    }
}

TEST(MainFormWindows, MenuItemsOpenThemAndTheUnloadClosesBoth)
{
    FormFixture f;
    RecordingWindows windows;
    // Only this form gets a SecondaryWindows; the other tests pass none.
    MainForm form(f.context, &windows);
    form.load();
    form.onClicked(Control::SpeechEngineItem);
    form.onClicked(Control::HelpItem);
    form.onUnload();
    // The unload closes the engine window before the help window.
    EXPECT_EQ(windows.calls, QStringList({"open engine", "open help", "close engine", "close help"}));
}

TEST(MainFormGreeting, TheLoadArmsTheGreetingWhichSpeaksOnce)
{
    FormFixture f;
    f.settings.values["poruka"] = "Hallo";
    MainForm form(f.context);
    form.load();
    ASSERT_TRUE(f.greetingTimer.active);
    // tick runs greet, which stops the timer, so a second greeting cannot follow.
    f.greetingTimer.tick();
    EXPECT_EQ(f.character()->spoken, QStringList{"Hallo"});
    EXPECT_FALSE(f.greetingTimer.active);

    f.dialogs.inputAnswer = "Moin";
    form.onClicked(Control::GreetingOnItem);
    EXPECT_EQ(f.settings.values.value("poruka"), "Moin");
    // "Lexorama" is the entry name that switchOn uses.
    EXPECT_TRUE(f.autostart.entries.contains("Lexorama"));
    form.onClicked(Control::GreetingOffItem);
    EXPECT_FALSE(f.autostart.entries.contains("Lexorama"));
}

TEST(MainFormDailyPages, LoadOpensTheFirstPageOnlyOnTheFirstStartOfADay)
{
    FormFixture f;
    {
        MainForm form(f.context);
        form.load();
        EXPECT_EQ(f.browser.opened.size(), 1);
        ASSERT_TRUE(f.secondPageTimer.active);
        f.secondPageTimer.tick();
        EXPECT_EQ(f.browser.opened.size(), 2);
    }
    FormFixture g;
    // Storing today's date as the day already handled makes atLoad return before it opens anything
    // or starts the timer.
    g.settings.values["browser"] = g.clock.today;
    MainForm form(g.context);
    form.load();
    EXPECT_TRUE(g.browser.opened.isEmpty());
    EXPECT_FALSE(g.secondPageTimer.active);
}
