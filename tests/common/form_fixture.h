/*
 * Bundles one fake of each service the main window's logic needs with a FormContext built over
 * them, so a test constructs a single object and drives or inspects any part through its public
 * members. The context holds references to the fixture's own members, which is why they are
 * declared before it, and the fixture must outlive any use of the context. The constructor gives
 * the state an English language code and a character path, and marks that path loadable so the
 * character loads without further setup.
 */
#pragma once

#include "app/form_context.h"
#include "common/fake_main_view.h"
#include "platform/fakes/fake_agent.h"
#include "platform/fakes/fake_autostart.h"
#include "platform/fakes/fake_browser.h"
#include "platform/fakes/fake_clipboard.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_proverb_database.h"
#include "platform/fakes/fake_settings_store.h"
#include "platform/fakes/fake_speech_control.h"
#include "platform/fakes/fake_timer.h"
#include "view/program_state.h"

#include <deque>

// The main window's logic wired to fakes: random numbers come from `randoms` (0.0 when it
// runs dry), an abort is recorded instead of ending the test.
struct FormFixture {
    FakeMainView view;
    ProgramState state;
    FakeSettingsStore settings;
    FakeDialogs dialogs;
    FakeAgentControl agent;
    FakeSpeechControl speech;
    FakeClipboard clipboard;
    FakeClock clock;
    FakeProverbDatabase database;
    FakeAutostart autostart;
    FakeBrowser browser;
    QMap<QString, QString> deployment;
    FakeTimer animatePauseTimer, greetingTimer, recordingStatusTimer, secondPageTimer;
    std::deque<double> randoms;
    int abortCode = -1;

    FormContext context{view, state, settings, dialogs, agent, speech, clipboard, clock, database, autostart, browser,
                        [this](const QString& key, const QString& fallback) { return deployment.value(key, fallback); },
                        [this] {
                            if (randoms.empty())
                                return 0.0;
                            // Each call takes one queued value in order, so a deque of 0.2 and 0.9
                            // yields 0.2, then 0.9, then 0.0 from then on.
                            const double r = randoms.front();
                            randoms.pop_front();
                            return r;
                        },
                        [this](int code) { abortCode = code; },
                        animatePauseTimer, greetingTimer, recordingStatusTimer, secondPageTimer};

    FormFixture()
    {
        state.characterPath = "/chars/merlin.acs";
        state.charsDir = "/chars/";
        state.languageCode = "&H409";
        state.languageIndex = 3;
        agent.loadable.insert(state.characterPath);
    }

    // Looks up the character under kCharacterId in the fake agent, for tests that check what was
    // loaded.
    FakeCharacter* character() { return agent.loaded(kCharacterId); }

    // The same fakes behind another view, such as the real main window.
    FormContext contextFor(MainView& other)
    {
        // Reuses the lambdas from context, so random numbers, deployment values and abort codes
        // still go through this fixture's deque, map and abortCode.
        return FormContext{other, state, settings, dialogs, agent, speech, clipboard, clock, database, autostart,
                           browser, context.deploymentValue, context.random, context.abort,
                           animatePauseTimer, greetingTimer, recordingStatusTimer, secondPageTimer};
    }
};
