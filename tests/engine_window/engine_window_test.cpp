/*
 * Tests the engine choice window's logic against a fake view and two fake speech controls, one the
 * window speaks with and one standing for the main window, and then the real form through its
 * host. The tests pin the order of calls each action makes on both controls, recorded as strings,
 * and when the Test button is enabled: only after OK, and off again after any slider change. They
 * also check slider captions by interface language, including a code that load replaces with
 * another, and the case with no engines at all.
 */
#include "view/program_state.h"
#include "common/test_support.h"
#include "engine_window/engine_form.h"
#include "engine_window/engine_window.h"
#include "platform/fakes/fake_speech_control.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// The window as plain data, as it is created: nothing listed, sliders at 170 and 169, Test on.
class FakeEngineView : public EngineView
{
public:
    void addEngine(const QString& name) override { engines.append(name); }
    int engineCount() const override { return int(engines.size()); }
    int selectedIndex() const override { return selected; }
    void setSelectedIndex(int index) override { selected = index; }
    void setSpeedCaption(const QString& t) override { speedCaption = t; }
    void setPitchCaption(const QString& t) override { pitchCaption = t; }
    int speed() const override { return speedValue; }
    int pitch() const override { return pitchValue; }
    void setSpeedValueText(const QString& t) override { speedText = t; }
    void setPitchValueText(const QString& t) override { pitchText = t; }
    void setTestEnabled(bool e) override { testEnabled = e; }
    QString testText() const override { return tt; }
    void setTestText(const QString& t) override { tt = t; }

    QStringList engines;
    // -1 means no row is selected, which is how the view stays when there are no engines to list.
    int selected = -1;
    QString speedCaption, pitchCaption;
    // An OK without touching the sliders passes these starting values on, as the no-engine test
    // shows with speed 170 and pitch 169.
    int speedValue = 170, pitchValue = 169;
    QString speedText = "170", pitchText = "169";
    bool testEnabled = true;
    QString tt = "Test";
};

struct EngineWindowTest : ::testing::Test {
    FakeEngineView view;
    // own records what the window itself does, main what it passes on to the main window's
    // control; both log their calls as strings in calls.
    FakeSpeechControl own, main;
    ProgramState state;
    EngineWindow window{view, own, main, state};

    EngineWindowTest()
    {
        state.languageCode = "&H409";
        // Three engines with their language ids; list rows 0, 1 and 2 show up as engine numbers 1,
        // 2 and 3 in the logged select calls.
        own.engines = {{"English (America)", 1033}, {"Deutsch", 1031}, {"Español", 3082}};
    }
};

} // namespace

TEST_F(EngineWindowTest, LoadListsEnginesInOrderSelectsTheFirstAndDisablesTest)
{
    window.load();
    EXPECT_EQ(view.engines, QStringList({"English (America)", "Deutsch", "Español"}));
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(own.calls, QStringList{"reset"}) << "selecting raises the list's click";
    EXPECT_FALSE(view.testEnabled);
    EXPECT_EQ(view.speedCaption, "Speed");
    EXPECT_EQ(view.pitchCaption, "Pitch");
    EXPECT_TRUE(main.calls.isEmpty());
}

TEST_F(EngineWindowTest, SliderCaptionsFollowTheLanguage)
{
    const struct {
        const char* code;
        const char* speed;
        const char* pitch;
        const char* codeAfter;
    } cases[] = {
        {"&H409", "Speed", "Pitch", "&H409"},
        {"&H407", "Geschwindigkeit", "Stimmhöhe", "&H407"},
        {"&H0C0A", "Velocidad", "Tono", "&H0C0A"},
        {"&H0410", "Velocità", "Tono", "&H0410"},
        {"&H0419", "Velocità", "Tono", "&H0410"},
    };
    // Each case builds a fresh view and window so captions from the previous language cannot carry
    // over; the shared state carries the code in and is checked after load.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        FakeEngineView v;
        state.languageCode = k.code;
        EngineWindow w(v, own, main, state);
        w.load();
        EXPECT_EQ(v.speedCaption, QString::fromUtf8(k.speed));
        EXPECT_EQ(v.pitchCaption, QString::fromUtf8(k.pitch));
        // The last case shows load rewriting an unsupported code, &H0419 becoming &H0410 with
        // Italian captions, while the supported codes stay as they are.
        EXPECT_EQ(state.languageCode, k.codeAfter);
    }
}

TEST_F(EngineWindowTest, OkAppliesTheChoiceToBothControlsAndEnablesTest)
{
    window.load();
    own.calls.clear();
    // Picking row 1 only resets the own control; the choice is not applied to either control until
    // OK.
    view.selected = 1;
    window.engineClicked();
    EXPECT_EQ(own.calls, QStringList{"reset"});
    view.speedValue = 510;
    window.speedChanged();
    EXPECT_EQ(view.speedText, "510");
    view.pitchValue = 84;
    window.pitchChanged();
    EXPECT_EQ(view.pitchText, "84");
    EXPECT_FALSE(view.testEnabled);
    EXPECT_FALSE(state.engineChosen);

    own.calls.clear();
    window.okClicked();
    // OK applies row 1 as engine 2 to own, makes it current, then sets speed and pitch; main gets
    // the same calls without the current step.
    EXPECT_EQ(own.calls, QStringList({"select 2", "current 2", "speed 510", "pitch 84"}));
    EXPECT_EQ(main.calls, QStringList({"select 2", "speed 510", "pitch 84"}));
    EXPECT_TRUE(view.testEnabled);
    EXPECT_TRUE(state.engineChosen);

    view.pitchValue = 200;
    window.pitchChanged();
    EXPECT_FALSE(view.testEnabled) << "a change needs OK again before a test";
}

TEST_F(EngineWindowTest, TestRestartsTheSentenceAndTheLanguageButtonShowsTheLanguage)
{
    window.load();
    view.tt = "Ein langer Satz";
    own.calls.clear();
    // Two clicks show that each test stops the previous sentence with a reset before speaking the
    // text again.
    window.testClicked();
    window.testClicked();
    EXPECT_EQ(own.calls, QStringList({"reset", "speak Ein langer Satz", "reset", "speak Ein langer Satz"}));
    EXPECT_TRUE(main.calls.isEmpty());

    // The language button writes the selected engine's language id into the test text: row 0 gives
    // 1033, row 2 gives 3082.
    window.showLanguageId();
    EXPECT_EQ(view.tt, "1033");
    view.selected = 2;
    window.showLanguageId();
    EXPECT_EQ(view.tt, "3082");
}

TEST_F(EngineWindowTest, NoEnginesLeavesTestOnAndOkPassesEngineZero)
{
    // With no engines the list stays empty at row -1, and since engine numbers run one above the
    // row, OK passes engine 0.
    own.engines.clear();
    window.load();
    EXPECT_TRUE(view.engines.isEmpty());
    EXPECT_EQ(view.selected, -1);
    EXPECT_TRUE(view.testEnabled);
    window.okClicked();
    EXPECT_EQ(own.calls, QStringList({"select 0", "current 0", "speed 170", "pitch 169"}));
    EXPECT_EQ(main.calls, QStringList({"select 0", "speed 170", "pitch 169"}));
    EXPECT_EQ(own.current, 1) << "engine 0 selects nothing";
    EXPECT_TRUE(state.engineChosen);
}

TEST(EngineForm, WidgetsCarryTheRules)
{
    FakeSpeechControl own, main;
    own.engines = {{"Alpha", 1033}, {"Beta", 1031}};
    ProgramState state;
    state.languageCode = "&H407";
    // The host builds the real form, which is then looked up by type among the application's
    // top-level widgets.
    EngineWindowHost host(own, main, state);
    host.open();
    ASSERT_TRUE(host.isOpen());
    EngineForm* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<EngineForm*>(w))
            form = f;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Configuration");
    auto* list = form->findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    QPushButton *ok = nullptr, *test = nullptr;
    for (auto* b : form->findChildren<QPushButton*>()) {
        if (b->text() == "OK")
            ok = b;
        // The state is German, so the test button carries its German caption while OK stays OK.
        if (b->text() == "Testen")
            test = b;
    }
    ASSERT_TRUE(ok && test);
    EXPECT_FALSE(test->isEnabled());
    list->setCurrentRow(1); // the user picks the second voice
    ok->click();
    EXPECT_TRUE(test->isEnabled());
    EXPECT_EQ(main.calls.first(), "select 2");
    const auto sliders = form->findChildren<QSlider*>();
    ASSERT_EQ(sliders.size(), 2);
    // Moving the first slider to its maximum must disable Test and put 510 in a label, so that
    // slider's maximum is 510.
    sliders[0]->setValue(sliders[0]->maximum());
    EXPECT_FALSE(test->isEnabled());
    bool shows510 = false;
    for (auto* l : form->findChildren<QLabel*>())
        shows510 |= l->text() == "510";
    EXPECT_TRUE(shows510);

    host.open(); // open already: brought forward, not loaded again
    EXPECT_EQ(list->count(), 2);
    own.calls.clear();
    host.close();
    EXPECT_FALSE(host.isOpen());
    EXPECT_EQ(own.calls, QStringList{"reset"}) << "a test sentence ends with the window";
    // A second close on a host that is already closed is run with no expectations beyond getting
    // through it.
    host.close();
}
