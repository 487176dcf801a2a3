/*
 * Builds the main window's widgets and menus and registers each one under a Control key in two
 * maps: one for widgets, one for menu actions. The form logic then reads and changes captions,
 * availability, visibility and values through those keys, with no need to know each widget's type.
 * Every user signal is forwarded through a small lambda to the MainWindowEvents handler in
 * m_events, and each lambda does nothing while no handler is set. An event filter on the text box
 * and the animation list reports focus and turns Enter into a press of the default button. Close,
 * resize and window-state changes report unload and resize. The window sizes itself to its content
 * at construction, and placeBeside can later move and resize it next to a given rectangle.
 */
#include "app/main_window.h"

#include "view/main_window_events.h"
#include "app/record_browser.h"
#include "app/speak_text_edit.h"
#include "app/window_placement.h"
#include "language/caption_table.h"
#include "view/form_widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSlider>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

// Builds the menus first, then the content inside a scroll area, then sets the initial
// availability, and wires the signals only after every control is registered. Building first
// matters because connectEvents and setSpokenNames look controls up by key, and a control not yet
// added would be found as null.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("VedIdura"));
    setWindowTitle(QStringLiteral("Lexorama: Deutsch"));
    buildMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    // A stretch of 1 gives the text area all extra height; the other rows keep their size hint.
    layout->addWidget(buildTextArea(), 1);
    layout->addWidget(buildCommandRow());
    auto* lower = new QHBoxLayout;
    lower->setSpacing(10);
    // The speech and character panels share the row's width 3 to 2.
    lower->addWidget(buildSpeechPanel(), 3);
    lower->addWidget(buildCharacterPanel(), 2);
    layout->addLayout(lower);
    layout->addWidget(buildProverbPanel());
    layout->addWidget(buildRecordingStatus());
    // On a small screen (or at a large scale) the controls scroll instead of leaving the screen.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(central);
    setCentralWidget(scroll);

    // Availability as created: nothing that needs a character works before one is loaded.
    setEnabled(Control::SpeakText, false);
    // The text box is disabled too, so its background takes the button colour to look inactive.
    setTextBackgroundEnabledLook(false);
    setEnabled(Control::Stop, false);
    setEnabled(Control::Read, false);
    setEnabled(Control::Move, false);
    setEnabled(Control::AnimationList, false);
    setEnabled(Control::SoundEffectsBox, false);
    setEnabled(Control::StopBeforeNextBox, false);
    setEnabled(Control::SpeedSlider, false);
    setEnabled(Control::PitchSlider, false);
    setEnabled(Control::VolumeSlider, false);
    setEnabled(Control::RussianItem, false);
    // Hidden here, so isVisible(RecordingStatus) reads false even before the window is first
    // shown.
    setVisible(Control::RecordingStatus, false);
    // As the built-in captions.
    setSpokenNames(language::spokenNames(language::Column::German));
    setDialogLanguage(QStringLiteral("de"));
    connectEvents();
    // Last, because it measures the size hint of the fully built content.
    fitToScreen();
}

// The size is the content's size hint plus the menu bar's height, grown to at least 720×620 and
// then cut to the available screen minus 16×40. For example, content of 700×580 with a 24-pixel
// menu gives 700×604, which grows to 720×620. On a screen with 800×600 available, the limit is
// 784×560, so the window becomes 720×560 and the rest scrolls.
void MainWindow::fitToScreen()
{
    auto* scroll = static_cast<QScrollArea*>(centralWidget());
    const QSize content = scroll->widget()->sizeHint() + QSize(0, menuBar()->sizeHint().height());
    QSize size = content.expandedTo(QSize(720, 620));
    // Without a screen the size is not bounded.
    if (const QScreen* s = screen()) {
        // Room for the window frame, which is not ours before the window shows.
        const QSize room = s->availableGeometry().size() - QSize(16, 40);
        size = size.boundedTo(room);
    }
    resize(size);
}

// Works out where the text box sits relative to the window frame's top left. It passes that, the
// frame size and a minimum size to placeWindowBeside together with the given rectangle. It then
// moves the frame to the returned rectangle and sizes the client area to that rectangle less the
// frame.
void MainWindow::placeBeside(const QRect& character)
{
    const QScreen* s = screen();
    if (!s)
        return;
    // Before the first show the frame is unknown: allow for a usual one. The layout has not
    // run either, so the content is laid out here at the size the scroll area will give it.
    const bool shown = QWidget::isVisible();
    // The assumed frame and the client offset agree: a 1-pixel left border and a 29-pixel title
    // area give 2×30 extra.
    const QSize frame = shown ? frameGeometry().size() : size() + QSize(2, 30);
    const QPoint inside = shown ? pos() - frameGeometry().topLeft() : QPoint(1, 29);
    QWidget* content = static_cast<QScrollArea*>(centralWidget())->widget();
    const int menuHeight = menuBar()->sizeHint().height();
    if (!shown) {
        // The content gets the window's width and its height less the menu bar, but never less
        // than its minimum. Activating the layout then sets m_text's geometry, so the mapping
        // below sees real positions.
        content->resize(width(), std::max(content->minimumSizeHint().height(), height() - menuHeight));
        content->layout()->activate();
    }
    // The text box's position within the content, shifted down by the menu bar and by the frame's
    // inner offset, is relative to the frame's top left.
    const QPoint textAt = m_text->mapTo(content, QPoint(0, 0)) + QPoint(0, menuHeight) + inside;
    const QRect textBox(textAt, m_text->size());
    // Narrower than its content the window would scroll sideways; shorter, it scrolls down.
    const QSize extra = frame - size();
    // The minimum width is the content's minimum width plus a vertical scroll bar and the frame.
    // For example, 600 + 16 + 2 gives 618. The minimum height is a fixed 300.
    const QSize smallest(content->minimumSizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                             + extra.width(),
                         300);
    // When no placement is returned, the window keeps its position and size.
    if (const std::optional<QRect> at =
            placeWindowBeside(s->availableGeometry(), frame, smallest, textBox, character)) {
        move(at->topLeft());
        // The returned rectangle is frame geometry; resize takes the client size, so the frame's
        // extra is removed.
        resize(at->size() - extra);
    }
}

// Returns the pointer with the type it was given, so creation, registration and further setup fit
// in one expression.
template <typename W>
W* MainWindow::add(Control c, W* w)
{
    m_widgets.insert(c, w);
    return w;
}

QAction* MainWindow::addAction(Control c, QAction* a)
{
    m_actions.insert(c, a);
    return a;
}

// Each menu is registered through its menuAction so it can be captioned and enabled like an item.
// connectEvents skips these when wiring triggers. Info and Beenden sit directly on the menu bar as
// actions of their own.
void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* text = bar->addMenu(QStringLiteral("&Text"));
    addAction(Control::TextMenu, text->menuAction());
    addAction(Control::OpenTextItem, text->addAction(QStringLiteral("Öffnen")))->setShortcut(QKeySequence::Open);
    addAction(Control::SaveTextItem, text->addAction(QStringLiteral("Speichern")))->setShortcut(QKeySequence::Save);

    QMenu* lang = bar->addMenu(QStringLiteral("&Sprache"));
    addAction(Control::LanguageMenu, lang->menuAction());
    addAction(Control::GermanItem, lang->addAction(QStringLiteral("Deutsch")));
    addAction(Control::EnglishItem, lang->addAction(QStringLiteral("English")));
    addAction(Control::SpanishItem, lang->addAction(QStringLiteral("Español")));
    addAction(Control::ItalianItem, lang->addAction(QStringLiteral("Italienisch")));
    addAction(Control::RussianItem, lang->addAction(QStringLiteral("??????")));

    QMenu* extras = bar->addMenu(QStringLiteral("Extras"));
    addAction(Control::ExtrasMenu, extras->menuAction());
    addAction(Control::OtherCharacterItem, extras->addAction(QStringLiteral("&Andere Figur suchen...")));
    addAction(Control::RecordItem, extras->addAction(QStringLiteral("Aufnehmen")));
    addAction(Control::CancelRecordingItem, extras->addAction(QStringLiteral("Aufnahme abbre&chen")));
    addAction(Control::SpeechEngineItem, extras->addAction(QStringLiteral("Speech engine")));
    QMenu* speakAlways = extras->addMenu(QStringLiteral("Spricht immer"));
    addAction(Control::SpeakAlwaysMenu, speakAlways->menuAction());
    addAction(Control::SpeakAlwaysOnItem, speakAlways->addAction(QStringLiteral("ja")));
    addAction(Control::SpeakAlwaysOffItem, speakAlways->addAction(QString()));
    QMenu* autoStart = extras->addMenu(QStringLiteral("Gruß beim Windowsstart"));
    addAction(Control::GreetingMenu, autoStart->menuAction());
    addAction(Control::GreetingOnItem, autoStart->addAction(QStringLiteral("Aktivieren")));
    addAction(Control::GreetingOffItem, autoStart->addAction(QStringLiteral("Deaktivieren")));

    // Shortcuts work wherever the focus is in the window, the text box included.
    QMenu* reading = bar->addMenu(QStringLiteral("&Vorlesen"));
    addAction(Control::ReadingMenu, reading->menuAction());
    addAction(Control::PauseItem, reading->addAction(QStringLiteral("&Pause / Weiter")))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Space), QKeySequence(Qt::Key_Pause)});
    addAction(Control::NextSentenceItem, reading->addAction(QStringLiteral("&Nächster Satz")))
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    addAction(Control::PreviousSentenceItem, reading->addAction(QStringLiteral("&Vorheriger Satz")))
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));

    // Spelled out: not every desktop's key scheme has these two.
    addAction(Control::HelpItem, bar->addAction(QStringLiteral("Info")))->setShortcut(Qt::Key_F1);
    addAction(Control::ExitItem, bar->addAction(QStringLiteral("&Beenden")))->setShortcut(Qt::CTRL | Qt::Key_Q);
}

// The event filter lets eventFilter see focus and Enter in the text box. Tab moves the focus
// instead of inserting a tab.
QWidget* MainWindow::buildTextArea()
{
    auto* frame = add(Control::TextFrame, new QGroupBox(QStringLiteral("Texteingabe"), this));
    auto* layout = new QVBoxLayout(frame);
    m_text = add(Control::SpeakText, new SpeakTextEdit(frame));
    m_text->setTabChangesFocus(true);
    m_text->setMinimumHeight(140);
    m_text->installEventFilter(this);
    layout->addWidget(m_text, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(add(Control::Paste, new QPushButton(QStringLiteral("Einfügen"), frame)));
    row->addWidget(add(Control::ReadClipboard, new QPushButton(QStringLiteral("Lies Zwischenabl."), frame)));
    row->addStretch(1);
    row->addWidget(add(Control::PlayWave, new QPushButton(QStringLiteral("Lies Klang!"), frame)));
    layout->addLayout(row);
    return frame;
}

QWidget* MainWindow::buildCommandRow()
{
    auto* frame = new QWidget(this);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    // The read button comes first: it is what users press most.
    auto* read = add(Control::Read, new QPushButton(QStringLiteral("&Lies!"), frame));
    // The read button is a quarter taller than its hint; for example, 24 × 5 / 4 gives 30 in
    // integer arithmetic.
    read->setMinimumHeight(read->sizeHint().height() * 5 / 4);
    QFont bold = read->font();
    bold.setBold(true);
    read->setFont(bold);
    // With stretch 2 against 1 for each of the three others, the read button takes two fifths of
    // the row's width.
    row->addWidget(read, 2);
    row->addWidget(add(Control::Stop, new QPushButton(QStringLiteral("&Warte mal!"), frame)), 1);
    row->addWidget(add(Control::Animate, new QPushButton(QStringLiteral("&Tue was!"), frame)), 1);
    row->addWidget(add(Control::Move, new QPushButton(QStringLiteral("Bewe&g' dich!"), frame)), 1);
    // Turning off auto-default keeps any button from taking the default role on focus, so only
    // setDefaultButton decides what Enter presses.
    for (Control c : {Control::Read, Control::Stop, Control::Animate, Control::Move})
        static_cast<QPushButton*>(m_widgets.value(c))->setAutoDefault(false);
    return frame;
}

// Lays out the Standard box, three rows of caption, slider and value label, then three more check
// boxes. All sit in a grid whose middle column stretches, so the sliders take the extra width.
QWidget* MainWindow::buildSpeechPanel()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    grid->addWidget(add(Control::StandardBox, new QCheckBox(QStringLiteral("Standard"), box)), 0, 0, 1, 3);
    static_cast<QCheckBox*>(m_widgets.value(Control::StandardBox))->setChecked(true);
    struct Row {
        Control caption, slider, label;
        const char* text;
        int min, max, value;
    };
    // Each row gives minimum, maximum and initial value; for example, speed runs from 50 to 250
    // and starts at 150.
    const Row rows[] = {
        {Control::SpeedCaption, Control::SpeedSlider, Control::SpeedValue, "Sprachgeschwindigkeit", 50, 250, 150},
        {Control::PitchCaption, Control::PitchSlider, Control::PitchValue, "Stimmhöhe", 50, 400, 175},
        {Control::VolumeCaption, Control::VolumeSlider, Control::VolumeValue, "Lautstärke", 10, 100, 75},
    };
    int r = 1;
    for (const Row& row : rows) {
        // The captions contain umlauts, so the narrow strings are read as UTF-8.
        auto* caption = add(row.caption, new QLabel(QString::fromUtf8(row.text), box));
        auto* slider = add(row.slider, form_widgets::stepSlider(row.min, row.max, row.value, 160, box));
        // The slider is announced by its caption; setCaption keeps this name in step when the
        // caption changes.
        slider->setAccessibleName(caption->text());
        // As buddy, the caption's mnemonic moves the focus to the slider.
        caption->setBuddy(slider);
        grid->addWidget(caption, r, 0);
        grid->addWidget(slider, r, 1);
        grid->addWidget(add(row.label, form_widgets::valueLabel(row.value, box)), r, 2);
        ++r;
    }
    // After the three slider rows (rows 1 to 3), the check boxes take rows 4, 5 and 6.
    grid->addWidget(add(Control::BalloonBox, new QCheckBox(QStringLiteral("Sprechblase anzeigen"), box)), r++, 0, 1, 3);
    auto* effects = add(Control::SoundEffectsBox, new QCheckBox(QStringLiteral("Play sound &effects"), box));
    auto* stopBefore = add(Control::StopBeforeNextBox, new QCheckBox(QStringLiteral("Stop &before next action"), box));
    // These are checked before connectEvents runs, so no toggle reaches the handler.
    effects->setChecked(true);
    stopBefore->setChecked(true);
    grid->addWidget(effects, r++, 0, 1, 3);
    grid->addWidget(stopBefore, r++, 0, 1, 3);
    return box;
}

// The filter lets eventFilter report focus and route Enter in the list as it does in the text box.
QWidget* MainWindow::buildCharacterPanel()
{
    auto* box = new QGroupBox(this);
    auto* layout = new QVBoxLayout(box);
    m_animations = add(Control::AnimationList, new QListWidget(box));
    m_animations->installEventFilter(this);
    layout->addWidget(m_animations);
    return box;
}

// The buttons sit in column 0 and the browsers in the stretching column 1, one row each for
// proverbs and tongue twisters.
QWidget* MainWindow::buildProverbPanel()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    grid->addWidget(add(Control::RandomProverb, new QPushButton(QStringLiteral("Sprichwörter"), box)), 0, 0);
    grid->addWidget(add(Control::ProverbBrowser, new RecordBrowser(box)), 0, 1);
    grid->addWidget(add(Control::RandomTongueTwister, new QPushButton(QStringLiteral("Zungenbrecher"), box)), 1, 0);
    grid->addWidget(add(Control::TongueTwisterBrowser, new RecordBrowser(box)), 1, 1);
    return box;
}

// Starts with an empty title and an empty label; both are registered so their text can be set
// through setCaption.
QWidget* MainWindow::buildRecordingStatus()
{
    auto* frame = add(Control::RecordingStatus, new QGroupBox(QString(), this));
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(add(Control::RecordingStatusText, new QLabel(frame)));
    return frame;
}

// Every lambda has this window as its context, so the connections end with the window. Each checks
// m_events at the time the signal fires, so signals arriving while no handler is set are dropped.
void MainWindow::connectEvents()
{
    for (Control c : {Control::Animate, Control::Stop, Control::Read, Control::Move, Control::ReadClipboard, Control::Paste,
                      Control::PlayWave, Control::RandomProverb, Control::RandomTongueTwister}) {
        auto* b = static_cast<QPushButton*>(m_widgets.value(c));
        connect(b, &QPushButton::clicked, this, [this, c] {
            if (m_events)
                m_events->onClicked(c);
        });
    }
    // Check boxes report through onClicked on any toggle; setValue blocks signals, so only changes
    // made by the user arrive.
    for (Control c : {Control::StandardBox, Control::BalloonBox, Control::SoundEffectsBox, Control::StopBeforeNextBox}) {
        auto* b = static_cast<QCheckBox*>(m_widgets.value(c));
        connect(b, &QCheckBox::toggled, this, [this, c] {
            if (m_events)
                m_events->onClicked(c);
        });
    }
    // The handler receives only the slider's key and reads the new value itself through value().
    for (Control c : {Control::SpeedSlider, Control::PitchSlider, Control::VolumeSlider}) {
        auto* s = static_cast<QSlider*>(m_widgets.value(c));
        connect(s, &QSlider::valueChanged, this, [this, c] {
            if (m_events)
                m_events->onValueChanged(c);
        });
    }
    // Actions that own a submenu are skipped; every other item, the menu bar's own actions
    // included, reports onClicked with its key.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (it.value()->menu())
            continue;
        const Control c = it.key();
        connect(it.value(), &QAction::triggered, this, [this, c] {
            if (m_events)
                m_events->onClicked(c);
        });
    }
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (m_events)
            m_events->onTextChanged();
    });
    // Only the list's key is passed; the clicked item is not.
    connect(m_animations, &QListWidget::itemClicked, this, [this] {
        if (m_events)
            m_events->onClicked(Control::AnimationList);
    });
    connect(m_animations, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_events)
            m_events->onDoubleClicked(Control::AnimationList);
    });
    // Browser steps are coded as -2 for first, -1 for previous, 1 for next and 2 for last.
    for (Control c : {Control::ProverbBrowser, Control::TongueTwisterBrowser}) {
        auto* b = static_cast<RecordBrowser*>(m_widgets.value(c));
        auto browse = [this, c](int step) {
            if (m_events)
                m_events->onBrowse(c, step);
        };
        connect(b, &RecordBrowser::first, this, [browse] { browse(-2); });
        connect(b, &RecordBrowser::previous, this, [browse] { browse(-1); });
        connect(b, &RecordBrowser::next, this, [browse] { browse(1); });
        connect(b, &RecordBrowser::last, this, [browse] { browse(2); });
        connect(b, &RecordBrowser::pressed, this, [this, c] {
            if (m_events)
                m_events->onBrowserPressed(c);
        });
    }
}

// Looks up in order: the window title, then an action, then the widget by type. Push buttons and
// check boxes both match QAbstractButton. An unknown key returns an empty string.
QString MainWindow::caption(Control c) const
{
    if (c == Control::Window)
        return windowTitle();
    if (QAction* a = m_actions.value(c))
        return a->text();
    QWidget* w = m_widgets.value(c);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* r = qobject_cast<RecordBrowser*>(w))
        return r->caption();
    return {};
}

// Uses the same dispatch as caption(). When the caption of a slider's label changes, the slider's
// accessible name follows with the mnemonic marks removed; for example, "&Lautstärke" becomes
// "Lautstärke".
void MainWindow::setCaption(Control c, const QString& text)
{
    if (c == Control::Window) {
        setWindowTitle(text);
        return;
    }
    if (QAction* a = m_actions.value(c)) {
        a->setText(text);
        return;
    }
    QWidget* w = m_widgets.value(c);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* r = qobject_cast<RecordBrowser*>(w))
        r->setCaption(text);
    // A slider is announced by the caption of its label.
    const Control sliderOf = c == Control::SpeedCaption ? Control::SpeedSlider
                             : c == Control::PitchCaption ? Control::PitchSlider
                             : c == Control::VolumeCaption ? Control::VolumeSlider
                                                  : Control::Window;
    // Window serves here as the "no slider" marker, because it is never one of the three caption
    // keys.
    if (sliderOf != Control::Window)
        m_widgets.value(sliderOf)->setAccessibleName(QString(text).remove('&'));
}

// Actions are checked before widgets; a key with neither gives false.
bool MainWindow::isEnabled(Control c) const
{
    if (QAction* a = m_actions.value(c))
        return a->isEnabled();
    QWidget* w = m_widgets.value(c);
    return w && w->isEnabled();
}

// A key with neither an action nor a widget is ignored.
void MainWindow::setEnabled(Control c, bool enabled)
{
    if (QAction* a = m_actions.value(c))
        a->setEnabled(enabled);
    else if (QWidget* w = m_widgets.value(c))
        w->setEnabled(enabled);
}

// This tests the widget's own hidden flag, so a widget never hidden counts as visible even while
// the window itself is not shown.
bool MainWindow::isVisible(Control c) const
{
    if (QAction* a = m_actions.value(c))
        return a->isVisible();
    QWidget* w = m_widgets.value(c);
    return w && !w->isHidden();
}

void MainWindow::setVisible(Control c, bool visible)
{
    if (QAction* a = m_actions.value(c))
        a->setVisible(visible);
    else if (QWidget* w = m_widgets.value(c))
        w->setVisible(visible);
}

// A check box gives 1 or 0 and a slider its position; any other control gives 0.
int MainWindow::value(Control c) const
{
    QWidget* w = m_widgets.value(c);
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return b->isChecked() ? 1 : 0;
    if (auto* s = qobject_cast<QSlider*>(w))
        return s->value();
    return 0;
}

// Signals are blocked, so restoring a value does not call the handler back. A check box is checked
// only for exactly 1; for example, 2 unchecks it.
void MainWindow::setValue(Control c, int value)
{
    QWidget* w = m_widgets.value(c);
    const QSignalBlocker block(w);
    if (auto* b = qobject_cast<QCheckBox*>(w))
        b->setChecked(value == 1);
    else if (auto* s = qobject_cast<QSlider*>(w))
        s->setValue(value);
}

QString MainWindow::text() const
{
    return m_text->text();
}

bool MainWindow::hasText() const
{
    return !m_text->isEmpty();
}

// After the text is replaced, the cursor goes to its end.
void MainWindow::setText(const QString& text)
{
    m_text->setText(text);
    QTextCursor cursor = m_text->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_text->setTextCursor(cursor);
}

void MainWindow::selectText(int start, int length)
{
    m_text->select(start, length);
}

void MainWindow::highlightSpokenWord(int start, int length)
{
    m_text->markSpokenWord(start, length);
}

void MainWindow::clearSpokenWord()
{
    m_text->clearSpokenWord();
}

int MainWindow::selectionStart() const
{
    return m_text->selectionStart();
}

int MainWindow::selectionLength() const
{
    return m_text->selectionLength();
}

// True gives the normal edit background and false the button colour. Both come from the main
// window's palette, not the text box's own, so earlier changes to the box do not carry over.
void MainWindow::setTextBackgroundEnabledLook(bool windowColour)
{
    QPalette p = m_text->palette();
    p.setColor(QPalette::Base, palette().color(windowColour ? QPalette::Base : QPalette::Button));
    m_text->setPalette(p);
}

void MainWindow::setSpokenNames(const SpokenNames& names)
{
    m_text->setAccessibleName(names.textBox);
    m_animations->setAccessibleName(names.animationList);
    static_cast<RecordBrowser*>(m_widgets.value(Control::ProverbBrowser))->setSpokenNames(names.proverbs);
    static_cast<RecordBrowser*>(m_widgets.value(Control::TongueTwisterBrowser))->setSpokenNames(names.tongueTwisters);
}

void MainWindow::setDialogLanguage(const QString& language)
{
    m_qtTexts.use(language);
}

// Clears the previous default before setting the new one. The key is kept for eventFilter's Enter
// handling; a key that is not a push button is stored, but no button is shown as default.
void MainWindow::setDefaultButton(Control button)
{
    if (auto* old = qobject_cast<QPushButton*>(m_widgets.value(m_default)))
        old->setDefault(false);
    m_default = button;
    if (auto* b = qobject_cast<QPushButton*>(m_widgets.value(button)))
        b->setDefault(true);
}

void MainWindow::setFocus(Control c)
{
    if (QWidget* w = m_widgets.value(c))
        w->setFocus(Qt::OtherFocusReason);
}

// Replaces the whole list.
void MainWindow::setAnimationNames(const QStringList& names)
{
    m_animations->clear();
    m_animations->addItems(names);
}

QStringList MainWindow::animationNames() const
{
    QStringList names;
    for (int i = 0; i < m_animations->count(); ++i)
        names.append(m_animations->item(i)->text());
    return names;
}

// The position is relative to the widget's parent, converted at 1440 twips per inch. At 96 dpi
// that is 15 twips per pixel, so x = 10 gives 150. An unknown key gives 0.
int MainWindow::leftTwips(Control c) const
{
    QWidget* w = m_widgets.value(c);
    return w ? qRound(w->pos().x() * twipsPerPixelX()) : 0;
}

int MainWindow::topTwips(Control c) const
{
    QWidget* w = m_widgets.value(c);
    return w ? qRound(w->pos().y() * twipsPerPixelY()) : 0;
}

double MainWindow::twipsPerPixelX() const
{
    return 1440.0 / logicalDpiX();
}

double MainWindow::twipsPerPixelY() const
{
    return 1440.0 / logicalDpiY();
}

MainView::WindowState MainWindow::windowState() const
{
    // Minimized is tested first, because a maximized window that is minimized can carry both
    // states.
    if (isMinimized())
        return WindowState::Minimized;
    if (isMaximized())
        return WindowState::Maximized;
    return WindowState::Normal;
}

void MainWindow::bringToFront()
{
    show();
    raise();
    activateWindow();
}

// Goes through closeEvent, so the unload runs as with any other close.
void MainWindow::closeWindow()
{
    close();
}

// Focus in the text box or the list is reported but not consumed. Enter without Ctrl or Shift
// clicks the default button when it exists and is enabled, and the key is then consumed. Otherwise
// the key reaches the control, so Shift+Enter and Enter with no usable default also break a line.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_events) {
        if (watched == m_text)
            m_events->onFocusIn(Control::SpeakText);
        else if (watched == m_animations)
            m_events->onFocusIn(Control::AnimationList);
    }
    // Enter presses the default button; Ctrl+Enter still breaks a line in the text box.
    if (event->type() == QEvent::KeyPress && (watched == m_text || watched == m_animations)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            auto* b = qobject_cast<QPushButton*>(m_widgets.value(m_default));
            if (b && b->isEnabled()) {
                b->click();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The flag is set only when a handler exists, so a close with no handler does not use up the one
// unload. The close itself is always accepted.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // The unload cannot be cancelled and runs once.
    if (!m_unloaded && m_events) {
        m_unloaded = true;
        m_events->onUnload();
    }
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so the handler sees the new geometry.
    QMainWindow::resizeEvent(event);
    if (m_events)
        m_events->onResize();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimizing, maximizing and restoring are reported as resizes too, so a maximize can reach
    // onResize twice: once here and once from resizeEvent.
    if (event->type() == QEvent::WindowStateChange && m_events)
        m_events->onResize();
}
