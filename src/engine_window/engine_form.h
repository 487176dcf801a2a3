#pragma once

#include "engine_window/engine_view.h"
#include "engine_window/engine_window.h"

#include <QPointer>
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

// The speech engine window ("Configuration"): widgets only, the behaviour is
// EngineWindow's. It deletes itself when closed.
class EngineForm : public QDialog, public EngineView
{
    Q_OBJECT
public:
    EngineForm(SpeechControl& own, SpeechControl& main, ProgramState& state);
    ~EngineForm() override;

    void addEngine(const QString& name) override;
    int engineCount() const override;
    int selectedIndex() const override;
    void setSelectedIndex(int index) override;
    void setSpeedCaption(const QString& text) override;
    void setPitchCaption(const QString& text) override;
    int speed() const override;
    int pitch() const override;
    void setSpeedValueText(const QString& text) override;
    void setPitchValueText(const QString& text) override;
    void setTestEnabled(bool enabled) override;
    QString testText() const override;
    void setTestText(const QString& text) override;

private:
    QListWidget* m_engines = nullptr;
    QLabel* m_speedCaption = nullptr;
    QLabel* m_pitchCaption = nullptr;
    QSlider* m_speed = nullptr;
    QSlider* m_pitch = nullptr;
    QLabel* m_speedValue = nullptr;
    QLabel* m_pitchValue = nullptr;
    QPushButton* m_test = nullptr;
    QLineEdit* m_testText = nullptr;
    EngineWindow m_logic;
};

// Opens the speech engine window without owner or modality, or brings it forward when it is
// open already; the window loads once per creation.
class EngineWindowHost
{
public:
    EngineWindowHost(SpeechControl& own, SpeechControl& main, ProgramState& state);
    ~EngineWindowHost();

    void open();
    // Nothing when the window is not open.
    void close();
    bool isOpen() const { return !m_form.isNull(); }

private:
    SpeechControl& m_own;
    SpeechControl& m_main;
    ProgramState& m_state;
    QPointer<EngineForm> m_form;
};
