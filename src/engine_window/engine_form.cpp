/*
 * EngineForm builds the Configuration window's widgets and implements EngineView for its
 * EngineWindow member, turning each widget signal into a call on that logic. Its list setters
 * block signals, so only user selections reach engineClicked. EngineWindowHost creates the form on
 * demand and tracks it with a QPointer. The pointer clears when the form deletes itself on close
 * or is deleted by close(), and the form's destructor tells the logic it is going.
 */
#include "engine_window/engine_form.h"

#include "platform/speech_ranges.h"
#include "view/form_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Builds the speed and pitch sliders alike from a range's bounds and natural value.
QSlider* makeSlider(const SpeechRange& range, QWidget* parent)
{
    return form_widgets::stepSlider(range.min, range.max, range.natural, 220, parent);
}

} // namespace

// The logic receives this view before any widget exists; its constructor only stores references,
// and load() runs at the end once all widgets are in place.
EngineForm::EngineForm(SpeechControl& own, SpeechControl& main, ProgramState& state)
    : m_logic(*this, own, main, state)
{
    setObjectName(QStringLiteral("FrmEngine"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Configuration"));

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Speech engines"), this);
    layout->addWidget(heading);
    m_engines = new QListWidget(this);
    m_engines->setAccessibleName(heading->text());
    heading->setBuddy(m_engines);
    layout->addWidget(m_engines, 1);

    auto* grid = new QGridLayout;
    // Only the slider column stretches with the window.
    grid->setColumnStretch(1, 1);
    m_speedCaption = new QLabel(QStringLiteral("Velocità"), this);
    m_speed = makeSlider(kSpeedRange, this);
    // Shows the natural value until a slider move makes the logic replace the text.
    m_speedValue = form_widgets::valueLabel(kSpeedRange.natural, this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    m_pitchCaption = new QLabel(QStringLiteral("Tono"), this);
    m_pitch = makeSlider(kPitchRange, this);
    m_pitchValue = form_widgets::valueLabel(kPitchRange.natural, this);
    m_test = new QPushButton(QStringLiteral("Testen"), this);
    m_speedCaption->setBuddy(m_speed);
    m_pitchCaption->setBuddy(m_pitch);
    grid->addWidget(m_speedCaption, 0, 0);
    grid->addWidget(m_speed, 0, 1);
    grid->addWidget(m_speedValue, 0, 2);
    grid->addWidget(ok, 0, 3);
    grid->addWidget(m_pitchCaption, 1, 0);
    grid->addWidget(m_pitch, 1, 1);
    grid->addWidget(m_pitchValue, 1, 2);
    grid->addWidget(m_test, 1, 3);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    m_testText = new QLineEdit(QStringLiteral("Test"), this);
    m_testText->setAccessibleName(QStringLiteral("Test"));
    // Runs showLanguageId, which replaces the test sentence with the selected engine's language
    // identifier.
    auto* languageId = new QPushButton(QStringLiteral("Command3"), this);
    row->addWidget(m_testText, 1);
    row->addWidget(languageId);
    layout->addLayout(row);

    // A user selection runs engineClicked; a selection made through setSelectedIndex is blocked
    // and does not.
    connect(m_engines, &QListWidget::currentRowChanged, this, [this] { m_logic.engineClicked(); });
    connect(m_speed, &QSlider::valueChanged, this, [this] { m_logic.speedChanged(); });
    connect(m_pitch, &QSlider::valueChanged, this, [this] { m_logic.pitchChanged(); });
    connect(ok, &QPushButton::clicked, this, [this] { m_logic.okClicked(); });
    connect(m_test, &QPushButton::clicked, this, [this] { m_logic.testClicked(); });
    connect(languageId, &QPushButton::clicked, this, [this] { m_logic.showLanguageId(); });

    m_logic.load();
    // At least 460 by 340, or larger if the contents ask for it.
    resize(sizeHint().expandedTo(QSize(460, 340)));
}

// Reached on close through WA_DeleteOnClose or through the host's close(); it resets the own
// control, so a test sentence stops.
EngineForm::~EngineForm()
{
    m_logic.unloaded();
}

void EngineForm::addEngine(const QString& name)
{
    // Blocked so that filling the list never runs a handler, as EngineView promises.
    const QSignalBlocker block(m_engines);
    m_engines->addItem(name);
}

int EngineForm::engineCount() const
{
    return m_engines->count();
}

int EngineForm::selectedIndex() const
{
    return m_engines->currentRow();
}

void EngineForm::setSelectedIndex(int index)
{
    const QSignalBlocker block(m_engines);
    m_engines->setCurrentRow(index);
}

void EngineForm::setSpeedCaption(const QString& text)
{
    m_speedCaption->setText(text);
    // Screen readers read the slider by its visible caption.
    m_speed->setAccessibleName(text);
}

void EngineForm::setPitchCaption(const QString& text)
{
    m_pitchCaption->setText(text);
    m_pitch->setAccessibleName(text);
}

int EngineForm::speed() const
{
    return m_speed->value();
}

int EngineForm::pitch() const
{
    return m_pitch->value();
}

void EngineForm::setSpeedValueText(const QString& text)
{
    m_speedValue->setText(text);
}

void EngineForm::setPitchValueText(const QString& text)
{
    m_pitchValue->setText(text);
}

void EngineForm::setTestEnabled(bool enabled)
{
    m_test->setEnabled(enabled);
}

QString EngineForm::testText() const
{
    return m_testText->text();
}

void EngineForm::setTestText(const QString& text)
{
    m_testText->setText(text);
}

EngineWindowHost::EngineWindowHost(SpeechControl& own, SpeechControl& main, ProgramState& state)
    : m_own(own)
    , m_main(main)
    , m_state(state)
{
}

EngineWindowHost::~EngineWindowHost()
{
    close();
}

void EngineWindowHost::open()
{
    // Reuses an open window, so load() runs only when a new form is built.
    if (!m_form)
        m_form = new EngineForm(m_own, m_main, m_state);
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

// Deleting a null QPointer's data does nothing; afterwards the pointer is null and isOpen() is
// false.
void EngineWindowHost::close()
{
    // Deleted at once, not later: the unload that closes it ends the program.
    delete m_form.data();
}
