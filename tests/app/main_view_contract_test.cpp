/*
 * Runs each test twice, once against a MainWindow and once against a FakeMainView, both reached
 * only through the MainView interface, so that they answer the same queries the same way. Each
 * fixture builds its view through the Kind's make function and passes it a CountingEvents that
 * counts the view's reports. The real window is connected to that counter through setEvents, while
 * the fake never receives it. The tests check the starting state, that every setter reads back
 * through its getter without raising a report, and how text and selection positions behave.
 */
#include "app/main_window.h"
#include "common/fake_main_view.h"
#include "common/test_support.h"
#include "view/main_window_events.h"

#include <gtest/gtest.h>
#include <memory>

// The behaviours the logic relies on, held against the real main window and the fake view
// that every logic test uses, so the fake cannot drift from the window.
namespace {

// Counts the window's reports: setting a value through the view must report nothing.
struct CountingEvents : MainWindowEvents {
    // Every handler except onResize and onUnload adds one, so a check for zero reports does not
    // notice resize or unload calls.
    int reports = 0;
    void onClicked(Control) override { ++reports; }
    void onValueChanged(Control) override { ++reports; }
    void onTextChanged() override { ++reports; }
    void onFocusIn(Control) override { ++reports; }
    void onDoubleClicked(Control) override { ++reports; }
    void onBrowse(Control, int) override { ++reports; }
    void onBrowserPressed(Control) override { ++reports; }
    void onResize() override {}
    void onUnload() override {}
};

// Connecting the counter here is what lets WhatIsSetReadsBackAndRunsNoHandler see any report the
// real window raises.
struct RealWindow {
    static std::unique_ptr<MainView> make(MainWindowEvents& events)
    {
        auto window = std::make_unique<MainWindow>();
        window->setEvents(&events);
        return window;
    }
};

// The fake is built without the events object, so only the real window can raise the report count.
struct FakeView {
    static std::unique_ptr<MainView> make(MainWindowEvents&) { return std::make_unique<FakeMainView>(); }
};

// Suffixes each instantiation's test names with Real or Fake instead of its index; any type other
// than RealWindow is named Fake.
struct KindNames {
    template <typename T> static std::string GetName(int)
    {
        return std::is_same_v<T, RealWindow> ? "Real" : "Fake";
    }
};

template <typename Kind> struct MainViewContract : ::testing::Test {
    // events is declared before view, so it already exists when make receives it and is destroyed
    // after the view that was given its address.
    CountingEvents events;
    std::unique_ptr<MainView> view = Kind::make(events);
};

using Kinds = ::testing::Types<RealWindow, FakeView>;
TYPED_TEST_SUITE(MainViewContract, Kinds, KindNames);

} // namespace

TYPED_TEST(MainViewContract, StartsAsTheWindowIsCreated)
{
    MainView& v = *this->view;
    // Streaming int(c) into each failure shows which control's enum value failed, because the loop
    // gives no other clue.
    for (Control c : {Control::SpeakText, Control::Stop, Control::Read, Control::Move, Control::AnimationList,
                      Control::SoundEffectsBox, Control::StopBeforeNextBox, Control::SpeedSlider,
                      Control::PitchSlider, Control::VolumeSlider, Control::RussianItem})
        EXPECT_FALSE(v.isEnabled(c)) << int(c);
    for (Control c : {Control::Animate, Control::ReadClipboard, Control::Paste, Control::RandomProverb,
                      Control::StandardBox, Control::OpenTextItem, Control::RecordItem, Control::PauseItem})
        EXPECT_TRUE(v.isEnabled(c)) << int(c);
    EXPECT_FALSE(v.isVisible(Control::RecordingStatus));
    EXPECT_TRUE(v.isVisible(Control::Read));

    // The real window and the fake must start with identical values for these boxes and sliders.
    const std::pair<Control, int> values[] = {
        {Control::StandardBox, 1},     {Control::BalloonBox, 0},  {Control::SoundEffectsBox, 1},
        {Control::StopBeforeNextBox, 1}, {Control::SpeedSlider, 150}, {Control::PitchSlider, 175},
        {Control::VolumeSlider, 75},
    };
    for (const auto& [control, value] : values)
        EXPECT_EQ(v.value(control), value) << int(control);
    EXPECT_FALSE(v.hasText());
    EXPECT_EQ(v.defaultButton(), Control::Window);
}

// The report count is checked only once, at the end, so a handler fired by any setter in the test
// makes it fail.
TYPED_TEST(MainViewContract, WhatIsSetReadsBackAndRunsNoHandler)
{
    MainView& v = *this->view;
    // Each value differs from its starting value in StartsAsTheWindowIsCreated, so a setter that
    // stored nothing would still fail the read-back.
    const std::pair<Control, int> values[] = {
        {Control::StandardBox, 0}, {Control::BalloonBox, 1},   {Control::SoundEffectsBox, 0},
        {Control::SpeedSlider, 250}, {Control::PitchSlider, 50}, {Control::VolumeSlider, 10},
    };
    for (const auto& [control, value] : values) {
        v.setValue(control, value);
        EXPECT_EQ(v.value(control), value) << int(control);
    }

    // The window title, buttons, a check box, labels, a frame, menu items and a record browser.
    for (Control c : {Control::Window, Control::Read, Control::StandardBox, Control::SpeedCaption,
                      Control::RecordingStatusText, Control::TextFrame, Control::ExtrasMenu, Control::RecordItem,
                      Control::ProverbBrowser}) {
        // The caption holds an ampersand and the control's number, so it differs per control and
        // must come back with the ampersand kept.
        const QString caption = QStringLiteral("&Caption %1").arg(int(c));
        v.setCaption(c, caption);
        EXPECT_EQ(v.caption(c), caption);
    }

    // Setting true and then false catches a setter that does nothing, whether the control starts
    // enabled (PauseItem) or disabled (Read).
    for (Control c : {Control::Read, Control::AnimationList, Control::SpeedSlider, Control::PauseItem}) {
        v.setEnabled(c, true);
        EXPECT_TRUE(v.isEnabled(c)) << int(c);
        v.setEnabled(c, false);
        EXPECT_FALSE(v.isEnabled(c)) << int(c);
    }
    v.setVisible(Control::RecordingStatus, true);
    EXPECT_TRUE(v.isVisible(Control::RecordingStatus));
    v.setVisible(Control::RecordingStatus, false);
    EXPECT_FALSE(v.isVisible(Control::RecordingStatus));

    v.setDefaultButton(Control::Read);
    EXPECT_EQ(v.defaultButton(), Control::Read);
    v.setAnimationNames({"Wave", "Greet"});
    EXPECT_EQ(v.animationNames(), (QStringList{"Wave", "Greet"}));
    EXPECT_EQ(this->events.reports, 0);
}

// Positions count UTF-16 units: ü and ß are one unit each, so "Grüß Gott, Welt" has 15 and the
// caret sits at 15, and selectText(5, 4) covers "Gott".
TYPED_TEST(MainViewContract, TextPutsTheCaretAtItsEndAndSelectsByPosition)
{
    MainView& v = *this->view;
    v.setText(QStringLiteral("Grüß Gott, Welt"));
    EXPECT_TRUE(v.hasText());
    EXPECT_EQ(v.text(), QStringLiteral("Grüß Gott, Welt"));
    EXPECT_EQ(v.selectionStart(), 15);
    EXPECT_EQ(v.selectionLength(), 0);
    v.selectText(5, 4);
    EXPECT_EQ(v.selectionStart(), 5);
    EXPECT_EQ(v.selectionLength(), 4);
    // An empty text must clear hasText as well as read back empty.
    v.setText(QString());
    EXPECT_FALSE(v.hasText());
    EXPECT_EQ(v.text(), QString());
}
