/*
 * A settings dialog whose texts come from engineText for a language identifier, so setLanguage can
 * switch them later. Checkbox, font and size edits all land in onEdited. onEdited enables the font
 * fields only when the own-font option is off, and it emits changed() with the full settings read
 * back by settings(). setSettings fills the widgets with m_filling set, so loading values emits
 * nothing. The own-font option stands for an empty font name together with size 0.
 */
#include "character/desktop/property_sheet.h"

#include "character/core/engine_texts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Created without parents; the layouts below make them children of the dialog.
PropertySheet::PropertySheet(QWidget* parent)
    : QDialog(parent),
      m_speech(new QCheckBox),
      m_sounds(new QCheckBox),
      m_ownFont(new QCheckBox),
      m_font(new QFontComboBox),
      m_size(new QSpinBox),
      m_output(new QGroupBox),
      m_balloon(new QGroupBox),
      m_fontLabel(new QLabel),
      m_sizeLabel(new QLabel),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Close))
{
    m_size->setRange(6, 48);

    auto* outputLayout = new QVBoxLayout(m_output);
    outputLayout->addWidget(m_speech);
    outputLayout->addWidget(m_sounds);

    auto* balloonLayout = new QFormLayout(m_balloon);
    // Lets the label's mnemonic move focus to its field.
    m_fontLabel->setBuddy(m_font);
    m_sizeLabel->setBuddy(m_size);
    balloonLayout->addRow(m_ownFont);
    balloonLayout->addRow(m_fontLabel, m_font);
    balloonLayout->addRow(m_sizeLabel, m_size);

    // The Close button has the reject role, so it hides the dialog and keeps its widgets and
    // values.
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_output);
    layout->addWidget(m_balloon);
    layout->addWidget(m_buttons);
    // Gives every widget a text before any caller picks a language.
    setLanguage(0x0409);

    // Connected last, so construction steps such as setRange moving the spin box value emit
    // nothing.
    connect(m_speech, &QCheckBox::toggled, this, &PropertySheet::onEdited);
    connect(m_sounds, &QCheckBox::toggled, this, &PropertySheet::onEdited);
    connect(m_ownFont, &QCheckBox::toggled, this, &PropertySheet::onEdited);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &PropertySheet::onEdited);
    connect(m_size, &QSpinBox::valueChanged, this, &PropertySheet::onEdited);
}

void PropertySheet::setLanguage(std::uint32_t languageId)
{
    const auto text = [languageId](EngineText t) { return engineText(t, languageId); };
    setWindowTitle(text(EngineText::SettingsTitle));
    m_output->setTitle(text(EngineText::Output));
    m_speech->setText(text(EngineText::SpeechOutput));
    m_sounds->setText(text(EngineText::SoundEffects));
    m_balloon->setTitle(text(EngineText::WordBalloon));
    m_ownFont->setText(text(EngineText::OwnFont));
    m_fontLabel->setText(text(EngineText::Font));
    m_sizeLabel->setText(text(EngineText::Size));
    m_size->setSuffix(text(EngineText::PointSuffix));
    m_buttons->button(QDialogButtonBox::Close)->setText(text(EngineText::Close));
}

void PropertySheet::setSettings(const EngineSettings& s)
{
    m_filling = true;
    m_speech->setChecked(s.speechOutput);
    m_sounds->setChecked(s.soundEffects);
    const bool own = s.balloonFont.isEmpty() && s.balloonFontSize == 0;
    m_ownFont->setChecked(own);
    if (!s.balloonFont.isEmpty())
        m_font->setCurrentFont(QFont(s.balloonFont));
    // A size of 0 or less shows 10, so unticking the own-font option yields 10 pt. A font name
    // with size 0 is not treated as own font, and it reads back as that name at 10 pt.
    m_size->setValue(s.balloonFontSize > 0 ? s.balloonFontSize : 10);
    // Set here as well, because toggled does not fire when the box keeps its check state.
    m_font->setEnabled(!own);
    m_size->setEnabled(!own);
    m_filling = false;
}

EngineSettings PropertySheet::settings() const
{
    EngineSettings s;
    s.speechOutput = m_speech->isChecked();
    s.soundEffects = m_sounds->isChecked();
    if (!m_ownFont->isChecked()) {
        s.balloonFont = m_font->currentFont().family();
        s.balloonFontSize = m_size->value();
    }
    return s;
}

void PropertySheet::onEdited()
{
    // Runs during filling too, so the enabled state always follows the box.
    m_font->setEnabled(!m_ownFont->isChecked());
    m_size->setEnabled(!m_ownFont->isChecked());
    if (!m_filling)
        emit changed(settings());
}
