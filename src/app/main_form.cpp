#include "app/main_form.h"

#include "app/form_context.h"
#include "app/secondary_windows.h"
#include "language/language_codes.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/speech_control.h"
#include "platform/timer.h"
#include "reading/balloon_style.h"
#include "reading/speech_text.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcForm, "lexorama.form")

MainForm::MainForm(FormContext& context, SecondaryWindows* windows)
    : m_ctx(context)
    , m_reading(context)
    , m_parameters(context)
    , m_choice(context, m_reading)
    , m_events(context)
    , m_clipboard(context, m_reading)
    , m_textFiles(context, m_reading)
    , m_proverbs(context, m_reading)
    , m_waveFiles(context)
    , m_language(context, [this](std::uint8_t index) {
        m_proverbs.reopen(index);
        m_reading.showMenuCaptions(index);
    })
    , m_greeting(context)
    , m_dailyPages(context)
    , m_windows(windows)
{
    m_ctx.timer1.setHandler([this] { m_reading.timer1Tick(); });
    m_ctx.timer2.setHandler([this] { m_greeting.timer2Tick(); });
    m_ctx.timerR.setHandler([this] { m_dailyPages.timerRTick(); });
    m_ctx.timer3.setHandler([this] { m_events.timer3Tick(); });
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
    restoreCheckBox(Control::ChStand, QStringLiteral("stand"));
    m_language.applyLanguage();
    restoreCheckBox(Control::ChcBlase, QStringLiteral("blase"));
    restoreSlider(Control::HScroll1, QStringLiteral("Brzina"));
    restoreSlider(Control::HScroll2, QStringLiteral("ton"));
    restoreSlider(Control::HScroll3, QStringLiteral("visi"));
    m_parameters.speedChanged();
    m_parameters.pitchChanged();
    m_parameters.volumeChanged();
    m_ctx.state.firstResize = true;
    m_ctx.state.characterChosen = false;

    if (!loadCharacter())
        return;

    m_choice.fillAnimationList();
    placeCharacter();
    AgentCharacter* c = m_ctx.current;
    if (c) {
        c->show();
        reading::setBalloonShown(*c, m_ctx.view.value(Control::ChcBlase) == 1);
    }
    m_ctx.timer2.start();
    m_reading.enableControls();
    m_clipboard.installWatch();
    m_dailyPages.atLoad();
}

// An empty flag ticks the box, any other text unticks it; a change runs the box's handler.
void MainForm::restoreCheckBox(Control box, const QString& key)
{
    const int wanted = m_ctx.settings.value(key).isEmpty() ? 1 : 0;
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
    const double number = stored.trimmed().toDouble(&ok);
    if (!ok) {
        qCDebug(lcForm) << "ignoring stored" << key << stored;
        return;
    }
    const int value = reading::roundHalfEven(number);
    const int min = slider == Control::HScroll3 ? 10 : 50;
    const int max = slider == Control::HScroll1 ? 250 : slider == Control::HScroll2 ? 400 : 100;
    if (value < min || value > max)
        return;
    m_ctx.view.setValue(slider, value);
}

bool MainForm::loadCharacter()
{
    QString reason;
    if (m_ctx.agent.load(kCharacterId, m_ctx.state.characterPath, &reason))
        m_ctx.current = m_ctx.agent.character(kCharacterId);
    if (!m_ctx.current) {
        qCWarning(lcForm) << "character" << m_ctx.state.characterPath << "refused:" << reason;
        reading::reportRefusedCharacter(m_ctx.dialogs, m_ctx.settings);
        m_ctx.abort(1);
        return false;
    }
    m_ctx.current->setLanguageId(language::languageIdForCode(m_ctx.state.languageCode));
    return true;
}

void MainForm::placeCharacter()
{
    if (AgentCharacter* c = m_ctx.current) {
        MainView& view = m_ctx.view;
        c->setLeft(reading::roundHalfEven((view.leftTwips(Control::Read) + 3000) / view.twipsPerPixelX()));
        c->setTop(reading::roundHalfEven((view.topTwips(Control::Read) + 1200) / view.twipsPerPixelY()));
    }
}

void MainForm::onClicked(Control c)
{
    switch (c) {
    case Control::Animate:
        m_reading.command1Click(0);
        break;
    case Control::Stop:
        m_reading.command1Click(1);
        break;
    case Control::Read:
        m_reading.command1Click(2);
        break;
    case Control::Move:
        m_reading.command1Click(3);
        break;
    case Control::ChStand:
        m_parameters.standardClicked();
        break;
    case Control::ChcBlase:
        m_events.balloonClicked();
        break;
    case Control::OutputStyleOption0:
        m_events.outputStyleClicked(0);
        break;
    case Control::OutputStyleOption1:
        m_events.outputStyleClicked(1);
        break;
    case Control::AnimationListBox:
        m_choice.animationListClick();
        break;
    case Control::Fileopen:
        m_choice.chooseAnother();
        break;
    case Control::FileExit:
        m_ctx.view.closeWindow();
        break;
    case Control::Clipb:
        m_clipboard.readAloud();
        break;
    case Control::Command2:
        m_clipboard.paste();
        break;
    case Control::MnuJaimmer:
        m_clipboard.setSpeakAlways(true);
        break;
    case Control::MnuNeinimmer:
        m_clipboard.setSpeakAlways(false);
        break;
    case Control::MnuOpenT:
        m_textFiles.open();
        break;
    case Control::MnuTextSav:
        m_textFiles.save();
        break;
    case Control::CmdProverb:
        m_proverbs.randomEntry(ProverbSets::Set::Proverbs);
        break;
    case Control::CmdBrech:
        m_proverbs.randomEntry(ProverbSets::Set::TongueTwisters);
        break;
    case Control::MnuZvuk:
        m_waveFiles.record();
        break;
    case Control::MnuRecCancel:
        m_waveFiles.cancelRecording();
        break;
    case Control::Klang:
        m_waveFiles.play();

        break;
    case Control::MnuDeut:
    case Control::MnuEngl:
    case Control::MnuEsp:
    case Control::MnuItal:
        m_language.languageItemClicked(c);
        break;
    case Control::Andere:
        m_language.andereClicked();
        break;
    case Control::Yes:
        m_greeting.yesClicked();
        break;
    case Control::No:
        m_greeting.noClicked();
        break;
    case Control::MnuSpch:
        if (m_windows)
            m_windows->openEngineWindow();
        break;
    case Control::MnuPause:
        m_reading.pauseOrResume();
        break;
    case Control::MnuNextSentence:
        m_reading.stepSentence(1);
        break;
    case Control::MnuPreviousSentence:
        m_reading.stepSentence(-1);
        break;
    case Control::HelpMenu:
        if (m_windows)
            m_windows->openHelpWindow();
        break;
    default:
        break;
    }
}

void MainForm::onValueChanged(Control c)
{
    if (c == Control::HScroll1)
        m_parameters.speedChanged();
    else if (c == Control::HScroll2)
        m_parameters.pitchChanged();
    else if (c == Control::HScroll3)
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
    else if (c == Control::AnimationListBox)
        m_choice.animationListGotFocus();
}

void MainForm::onDoubleClicked(Control c)
{
    if (c == Control::AnimationListBox)
        m_choice.animationListDoubleClick();
}

void MainForm::onBrowse(Control browser, int step)
{
    m_proverbs.browse(browser == Control::Data1 ? ProverbSets::Set::Proverbs : ProverbSets::Set::TongueTwisters, step);
}

void MainForm::onBrowserPressed(Control browser)
{
    m_proverbs.pressed(browser == Control::Data1 ? ProverbSets::Set::Proverbs : ProverbSets::Set::TongueTwisters);
}

void MainForm::onResize()
{
    if (m_ctx.state.firstResize) {
        m_ctx.state.firstResize = false;
        return;
    }
    if (!m_ctx.state.characterChosen || !m_ctx.current)
        return;
    switch (m_ctx.view.windowState()) {
    case MainView::WindowState::Minimized:
        m_ctx.current->hide(true);
        break;
    case MainView::WindowState::Normal:
        m_ctx.current->show(true);
        break;
    case MainView::WindowState::Maximized:
        break;
    }
}

void MainForm::onUnload()
{
    // First, so no clipboard change starts a reading while the character goes.
    m_clipboard.removeWatch();
    m_proverbs.closeDatabase();
    m_ctx.current = nullptr;
    m_ctx.agent.unload(kCharacterId);
    if (m_windows) {
        m_windows->closeEngineWindow();
        m_windows->closeHelpWindow();
    }
    SettingsStore& s = m_ctx.settings;
    if (m_ctx.view.value(Control::ChStand) == 1) {
        s.setValue(QStringLiteral("stand"), QString());
        return;
    }
    s.setValue(QStringLiteral("stand"), QStringLiteral("deaktiv"));
    s.setValue(QStringLiteral("Brzina"), QString::number(m_ctx.state.speechSpeed));
    s.setValue(QStringLiteral("ton"), QString::number(m_ctx.state.speechPitch));
    s.setValue(QStringLiteral("visi"), QString::number(m_ctx.view.value(Control::HScroll3)));
}
