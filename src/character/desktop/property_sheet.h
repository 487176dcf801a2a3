#pragma once

#include "character/core/engine_settings.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QDialogButtonBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

// The engine's own settings window: speech output, sound effects and the balloon font.
// Every change takes effect at once and is reported through changed().
class PropertySheet : public QDialog
{
    Q_OBJECT
public:
    explicit PropertySheet(QWidget* parent = nullptr);

    void setSettings(const EngineSettings& settings);
    // The texts in the language with this Windows identifier.
    void setLanguage(std::uint32_t languageId);
    EngineSettings settings() const;

    QCheckBox* speechOutputBox() const { return m_speech; }
    QCheckBox* soundEffectsBox() const { return m_sounds; }
    QCheckBox* ownFontBox() const { return m_ownFont; }
    QFontComboBox* fontBox() const { return m_font; }
    QSpinBox* fontSizeBox() const { return m_size; }

signals:
    void changed(const EngineSettings& settings);

private:
    void onEdited();

    QCheckBox* m_speech;
    QCheckBox* m_sounds;
    QCheckBox* m_ownFont;
    QFontComboBox* m_font;
    QSpinBox* m_size;
    QGroupBox* m_output;
    QGroupBox* m_balloon;
    QLabel* m_fontLabel;
    QLabel* m_sizeLabel;
    QDialogButtonBox* m_buttons;
    bool m_filling = false;
};
