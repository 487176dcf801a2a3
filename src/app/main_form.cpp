/*
 * Composes the main window's feature modules from a FormContext and routes the view's events to
 * them. The constructor wires the context's one-shot timers and the agent and speech signals to
 * module methods, so later events reach the right module. load() restores stored settings, loads
 * and places the character, then starts the greeting timer and the clipboard watch. onUnload()
 * takes these down in turn and writes the speech settings back, in the form restoreCheckBox and
 * restoreSlider read at the next start.
 */
#include "app/main_form.h"

#include "app/form_context.h"
#include "app/secondary_windows.h"
#include "language/language_codes.h"
#include "platform/agent.h"
#include "platform/dialogs.h"
#include "platform/setting_keys.h"
#include "platform/settings_store.h"
#include "platform/speech_control.h"
#include "platform/timer.h"
#include "reading/balloon_style.h"
#include "reading/speech_text.h"
#include "view/program_state.h"

#include <QLoggingCategory>

// Used for a debug note when a stored slider value is ignored and a warning when the character is
// refused.
Q_LOGGING_CATEGORY(lcForm, "lexorama.form")

MainForm::MainForm(FormContext& context, SecondaryWindows* windows)
    : m_ctx(context)
    , m_reading(context.view, context.state, context.agent, context.animatePauseTimer, context.random)
    , m_parameters(context.view, context.state)
    , m_choice(context.view, context.state, context.settings, context.dialogs, context.agent, context.abort, m_reading)
    , m_events(context.view, context.state, context.settings, context.agent, context.recordingStatusTimer)
    , m_clipboard(context.view, context.state, context.clipboard, m_reading)
    , m_textFiles(context.view, context.state, context.dialogs, m_reading)
    , m_proverbs(context.view, context.state, context.database, context.deploymentValue, context.random, m_reading)
    , m_waveFiles(context.view, context.state, context.dialogs, context.speech, context.recordingStatusTimer)
    , m_language(context.view, context.state, context.settings,
                 [this](std::uint8_t index) {
                     // A language change reopens the proverb data for the new index and recaptions
                     // the menus in that language.
                     m_proverbs.reopen(index);
                     m_reading.showMenuCaptions(index);
                 })
    , m_greeting(context.state, context.settings, context.dialogs, context.autostart, context.greetingTimer)
    , m_dailyPages(context.state, context.settings, context.clock, context.browser, context.secondPageTimer,
                   context.deploymentValue)
    , m_windows(windows)
{
    // Each timer only forwards its expiry to one module; the handlers are set here, before load()
    // starts the greeting timer.
    m_ctx.animatePauseTimer.setHandler([this] { m_reading.animatePauseEnded(); });
    m_ctx.greetingTimer.setHandler([this] { m_greeting.greet(); });
    m_ctx.secondPageTimer.setHandler([this] { m_dailyPages.openSecondPage(); });
    m_ctx.recordingStatusTimer.setHandler([this] { m_events.hideRecordingStatus(); });
    // The lambdas capture this; tying them to m_connections as context disconnects them once that
    // object is destroyed, so no signal reaches a form that is gone.
    QObject::connect(&m_ctx.agent, &AgentControl::command, &m_connections,
                     [this](const QString& name) { m_events.command(name); });
    QObject::connect(&m_ctx.agent, &AgentControl::agentPropertyChange, &m_connections,
                     [this] { m_events.agentPropertyChange(); });
    QObject::connect(&m_ctx.agent, &AgentControl::wordSpoken, &m_connections,
                     [this](const QString&, const QString& text, int position, int length) {
                         m_reading.wordSpoken(text, position, length);
                     });
    QObject::connect(&m_ctx.agent, &AgentControl::speechEnded, &m_connections,
                     [this](const QString&, const QString& text) { m_reading.speechEnded(text); });
    QObject::connect(&m_ctx.speech, &SpeechControl::progress, &m_connections,
                     [this](int, int, int third) { m_events.speechProgress(third); });
    QObject::connect(&m_ctx.speech, &SpeechControl::finished, &m_connections,
                     [this](int, int, int) { m_events.speechFinished(); });
}

void MainForm::load()
{
    m_proverbs.openDatabase();
    // Restoring a check box may run its click handler, so the Standard box's handler runs here
    // when the stored flag changes the box.
    restoreCheckBox(Control::StandardBox, setting_keys::kStandard);
    m_language.applyLanguage();
    restoreCheckBox(Control::BalloonBox, setting_keys::kBalloon);
    restoreSlider(Control::SpeedSlider, setting_keys::kSpeed);
    restoreSlider(Control::PitchSlider, setting_keys::kPitch);
    restoreSlider(Control::VolumeSlider, setting_keys::kVolume);
    // restoreSlider only sets the view's value and calls no handler, so these three calls bring
    // speed, pitch and volume into effect whether or not a slider moved.
    m_parameters.speedChanged();
    m_parameters.pitchChanged();
    m_parameters.volumeChanged();
    // firstResize makes onResize ignore the next resize; characterChosen keeps later resizes from
    // hiding or showing the character until it is set.
    m_ctx.state.firstResize = true;
    m_ctx.state.characterChosen = false;

    // On failure loadCharacter has already told the user and called abort, which ends the process;
    // the return keeps the rest from running if it does not.
    if (!loadCharacter())
        return;

    m_choice.fillAnimationList();
    placeCharacter();
    AgentCharacter* c = m_ctx.state.character;
    if (c) {
        c->show();
        // The balloon is shown only when the Balloon box is ticked, value 1.
        reading::setBalloonShown(*c, m_ctx.view.value(Control::BalloonBox) == 1);
    }
    m_ctx.greetingTimer.start();
    m_reading.enableControls();
    m_clipboard.installWatch();
    m_dailyPages.atLoad();
}

// An empty flag ticks the box, any other text unticks it; a change runs the box's handler.
void MainForm::restoreCheckBox(Control box, const QString& key)
{
    // onUnload stores an empty flag when Standard is ticked and a marker otherwise, so a stored
    // marker comes back here as 0, an unticked box.
    const int wanted = m_ctx.settings.value(key).isEmpty() ? 1 : 0;
    // Nothing happens when the box already matches, so its handler runs only for a real change.
    if (m_ctx.view.value(box) == wanted)
        return;
    m_ctx.view.setValue(box, wanted);
    onClicked(box);
}

// A stored value that is no number, or lies outside the slider's range, leaves the slider
// at its initial position.
void MainForm::restoreSlider(Control slider, const QString& key)
{
    const QString stored = m_ctx.settings.value(key);
    if (stored.isEmpty())
        return;
    bool ok = false;
    // Surrounding spaces are dropped before parsing: " 120.5 " gives 120.5, which roundHalfEven
    // makes 120.
    const double number = stored.trimmed().toDouble(&ok);
    if (!ok) {
        qCDebug(lcForm) << "ignoring stored" << key << stored;
        return;
    }
    const int value = reading::roundHalfEven(number);
    // Ranges: volume 10 to 100, speed 50 to 250, pitch 50 to 400; any other slider gets 50 to 100.
    // A stored speed of 300 is out of range and ignored.
    const int min = slider == Control::VolumeSlider ? 10 : 50;
    const int max = slider == Control::SpeedSlider ? 250 : slider == Control::PitchSlider ? 400 : 100;
    if (value < min || value > max)
        return;
    m_ctx.view.setValue(slider, value);
}

bool MainForm::loadCharacter()
{
    QString reason;
    // state.character is only set when the agent loads the file; the refusal reason goes to the
    // log, not to the dialog.
    if (m_ctx.agent.load(kCharacterId, m_ctx.state.characterPath, &reason))
        m_ctx.state.character = m_ctx.agent.character(kCharacterId);
    if (!m_ctx.state.character) {
        qCWarning(lcForm) << "character" << m_ctx.state.characterPath << "refused:" << reason;
        reading::reportRefusedCharacter(m_ctx.dialogs, m_ctx.settings);
        // abort ends the process at once with code 1, so onUnload does not run and no settings are
        // written.
        m_ctx.abort(1);
        return false;
    }
    m_ctx.state.character->setLanguageId(language::languageIdForCode(m_ctx.state.languageCode));
    return true;
}

void MainForm::placeCharacter()
{
    if (AgentCharacter* c = m_ctx.state.character) {
        MainView& view = m_ctx.view;
        // The character stands 3000 twips right of and 1200 twips below the Read button, in
        // pixels: a left of 4500 twips at 15 twips per pixel gives (4500 + 3000) / 15 = 500.
        c->setLeft(reading::roundHalfEven((view.leftTwips(Control::Read) + 3000) / view.twipsPerPixelX()));
        c->setTop(reading::roundHalfEven((view.topTwips(Control::Read) + 1200) / view.twipsPerPixelY()));
    }
}

// Controls not listed fall through to default and are ignored; with no secondary windows the
// engine and help items do nothing.
void MainForm::onClicked(Control c)
{
    switch (c) {
    case Control::Animate:
        m_reading.animate();
        break;
    case Control::Stop:
        m_reading.stop();
        break;
    case Control::Read:
        m_reading.read();
        break;
    case Control::Move:
        m_reading.move();
        break;
    case Control::StandardBox:
        m_parameters.standardClicked();
        break;
    case Control::BalloonBox:
        m_events.balloonClicked();
        break;
    case Control::SoundEffectsBox:
        m_events.soundEffectsClicked();
        break;
    case Control::AnimationList:
        m_choice.animationListClick();
        break;
    case Control::OtherCharacterItem:
        m_choice.chooseAnother();
        break;
    case Control::ExitItem:
        m_ctx.view.closeWindow();
        break;
    case Control::ReadClipboard:
        m_clipboard.readAloud();
        break;
    case Control::Paste:
        m_clipboard.paste();
        break;
    case Control::SpeakAlwaysOnItem:
        m_clipboard.setSpeakAlways(true);
        break;
    case Control::SpeakAlwaysOffItem:
        m_clipboard.setSpeakAlways(false);
        break;
    case Control::OpenTextItem:
        m_textFiles.open();
        break;
    case Control::SaveTextItem:
        m_textFiles.save();
        break;
    case Control::RandomProverb:
        m_proverbs.randomEntry(ProverbSets::Set::Proverbs);
        break;
    case Control::RandomTongueTwister:
        m_proverbs.randomEntry(ProverbSets::Set::TongueTwisters);
        break;
    case Control::RecordItem:
        m_waveFiles.record();
        break;
    case Control::CancelRecordingItem:
        m_waveFiles.cancelRecording();
        break;
    case Control::PlayWave:
        m_waveFiles.play();

        break;
    case Control::GermanItem:
    case Control::EnglishItem:
    case Control::SpanishItem:
    case Control::ItalianItem:
        // The four language items share one handler, which is told which item was clicked.
        m_language.languageItemClicked(c);
        break;
    case Control::RussianItem:
        m_language.russianClicked();
        break;
    case Control::GreetingOnItem:
        m_greeting.switchOn();
        break;
    case Control::GreetingOffItem:
        m_greeting.switchOff();
        break;
    case Control::SpeechEngineItem:
        if (m_windows)
            m_windows->openEngineWindow();
        break;
    case Control::PauseItem:
        m_reading.pauseOrResume();
        break;
    case Control::NextSentenceItem:
        m_reading.stepSentence(1);
        break;
    case Control::PreviousSentenceItem:
        m_reading.stepSentence(-1);
        break;
    case Control::HelpItem:
        if (m_windows)
            m_windows->openHelpWindow();
        break;
    default:
        break;
    }
}

void MainForm::onValueChanged(Control c)
{
    if (c == Control::SpeedSlider)
        m_parameters.speedChanged();
    else if (c == Control::PitchSlider)
        m_parameters.pitchChanged();
    else if (c == Control::VolumeSlider)
        m_parameters.volumeChanged();
}

void MainForm::onTextChanged()
{
    m_reading.speakTextChanged();
}

void MainForm::onFocusIn(Control c)
{
    if (c == Control::SpeakText)
        m_reading.speakTextGotFocus();
    else if (c == Control::AnimationList)
        m_choice.animationListGotFocus();
}

void MainForm::onDoubleClicked(Control c)
{
    if (c == Control::AnimationList)
        m_choice.animationListDoubleClick();
}

void MainForm::onBrowse(Control browser, int step)
{
    // Any browser other than the proverb browser is taken as the tongue-twister browser.
    m_proverbs.browse(browser == Control::ProverbBrowser ? ProverbSets::Set::Proverbs : ProverbSets::Set::TongueTwisters, step);
}

void MainForm::onBrowserPressed(Control browser)
{
    m_proverbs.pressed(browser == Control::ProverbBrowser ? ProverbSets::Set::Proverbs : ProverbSets::Set::TongueTwisters);
}

void MainForm::onResize()
{
    // The first resize after load() is swallowed; later ones hide the character on minimize and
    // show it again on restore, while maximizing leaves it as it is.
    if (m_ctx.state.firstResize) {
        m_ctx.state.firstResize = false;
        return;
    }
    if (!m_ctx.state.characterChosen || !m_ctx.state.character)
        return;
    switch (m_ctx.view.windowState()) {
    case MainView::WindowState::Minimized:
        m_ctx.state.character->hide(true);
        break;
    case MainView::WindowState::Normal:
        m_ctx.state.character->show(true);
        break;
    case MainView::WindowState::Maximized:
        break;
    }
}

void MainForm::onUnload()
{
    // First, so no clipboard change starts a reading while the character goes.
    m_clipboard.removeWatch();
    // The state's pointer is cleared before the agent unloads the character, so the state never
    // refers to an unloaded one.
    m_proverbs.closeDatabase();
    m_ctx.state.character = nullptr;
    m_ctx.agent.unload(kCharacterId);
    if (m_windows) {
        m_windows->closeEngineWindow();
        m_windows->closeHelpWindow();
    }
    SettingsStore& s = m_ctx.settings;
    // With Standard ticked only the empty flag is stored and the earlier speed, pitch and volume
    // stay stored as they were; otherwise the marker goes in with the current values, speed and
    // pitch from the state, volume from the slider.
    if (m_ctx.view.value(Control::StandardBox) == 1) {
        s.setValue(setting_keys::kStandard, QString());
        return;
    }
    s.setValue(setting_keys::kStandard, setting_keys::kSwitchedOff);
    s.setValue(setting_keys::kSpeed, QString::number(m_ctx.state.speechSpeed));
    s.setValue(setting_keys::kPitch, QString::number(m_ctx.state.speechPitch));
    s.setValue(setting_keys::kVolume, QString::number(m_ctx.view.value(Control::VolumeSlider)));
}
