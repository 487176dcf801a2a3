/*
 * A settings dialog with fixed tr() texts for speech output, sound effects and a balloon font. The
 * font is either the character's own or a chosen family and size. Every edit reaches onEdited,
 * which enables the font fields only when the own-font option is off and emits changed() with
 * settings(). setSettings raises m_filling, so filling the widgets emits nothing.
 */
#include "character/property_sheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

// The ampersands mark the keyboard mnemonics.
PropertySheet::PropertySheet(QWidget* parent)
    : QDialog(parent),
      m_speech(new QCheckBox(tr("&Speech output"))),
      m_sounds(new QCheckBox(tr("Sound &effects"))),
      m_ownFont(new QCheckBox(tr("Use the &character's own balloon font"))),
      m_font(new QFontComboBox),
      m_size(new QSpinBox)
{
    setWindowTitle(tr("Character Settings"));
    m_size->setRange(6, 48);
    m_size->setSuffix(tr(" pt"));

    auto* output = new QGroupBox(tr("Output"));
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(m_speech);
    outputLayout->addWidget(m_sounds);

    auto* balloon = new QGroupBox(tr("Word balloon"));
    auto* balloonLayout = new QFormLayout(balloon);
    balloonLayout->addRow(m_ownFont);
    // The text overload creates the label and makes the field its buddy, so the mnemonic moves
    // focus to that field.
    balloonLayout->addRow(tr("&Font:"), m_font);
    balloonLayout->addRow(tr("Si&ze:"), m_size);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(output);
    layout->addWidget(balloon);
    layout->addWidget(buttons);

    // Connected after setup, so setRange moving the spin box value emits no change.
    connect(m_speech, &QCheckBox::toggled, this, &PropertySheet::onEdited);
    connect(m_sounds, &QCheckBox::toggled, this, &PropertySheet::onEdited);
    connect(m_ownFont, &QCheckBox::toggled, this, &PropertySheet::onEdited);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &PropertySheet::onEdited);
    connect(m_size, &QSpinBox::valueChanged, this, &PropertySheet::onEdited);
}

void PropertySheet::setSettings(const EngineSettings& s)
{
    m_filling = true;
    m_speech->setChecked(s.speechOutput);
    m_sounds->setChecked(s.soundEffects);
    // Example: an empty name with size 12 leaves the box unticked and the combo on its current
    // family, which settings() then reports as the font.
    const bool own = s.balloonFont.isEmpty() && s.balloonFontSize == 0;
    m_ownFont->setChecked(own);
    if (!s.balloonFont.isEmpty())
        m_font->setCurrentFont(QFont(s.balloonFont));
    // A size of 0 or less shows 10, which is what unticking the own-font option then yields.
    m_size->setValue(s.balloonFontSize > 0 ? s.balloonFontSize : 10);
    m_font->setEnabled(!own);
    m_size->setEnabled(!own);
    m_filling = false;
}

EngineSettings PropertySheet::settings() const
{
    EngineSettings s;
    s.speechOutput = m_speech->isChecked();
    s.soundEffects = m_sounds->isChecked();
    // With the own font ticked, the name and size keep the values of a default EngineSettings.
    if (!m_ownFont->isChecked()) {
        s.balloonFont = m_font->currentFont().family();
        s.balloonFontSize = m_size->value();
    }
    return s;
}

void PropertySheet::onEdited()
{
    m_font->setEnabled(!m_ownFont->isChecked());
    m_size->setEnabled(!m_ownFont->isChecked());
    if (!m_filling)
        emit changed(settings());
}
