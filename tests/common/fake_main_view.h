/*
 * Stands in for the main window in tests by keeping each control's caption, enabled flag, visible
 * flag and integer value in maps keyed by Control, so the logic under test writes plain data that
 * a test can set up and inspect directly. A control missing from a map reads as enabled and
 * visible, with an empty caption and value 0. Text, selection, spoken-word mark, default button,
 * focus and window state sit in single fields. Calls that only happen, bringing the window to
 * front and closing it, are counted or flagged.
 */
#pragma once

#include "view/main_view.h"

#include <QMap>
#include <QPair>

// The main window as plain data, starting in the state the real window is created in.
class FakeMainView : public MainView
{
public:
    FakeMainView()
    {
        // These eleven controls start disabled; every other control reads as enabled because
        // isEnabled falls back to true for a missing key.
        for (Control c : {Control::SpeakText, Control::Stop, Control::Read, Control::Move, Control::AnimationList,
                          Control::SoundEffectsBox, Control::StopBeforeNextBox, Control::SpeedSlider,
                          Control::PitchSlider, Control::VolumeSlider, Control::RussianItem})
            enabled[c] = false;
        // Only the recording status starts hidden; isVisible treats any other control as visible.
        visible[Control::RecordingStatus] = false;
        // Standard checked, balloon unchecked, sound effects and stop-before-next checked, speed
        // 150, pitch 175, volume 75; any control not set here reads 0 through value().
        values[Control::StandardBox] = 1;
        values[Control::BalloonBox] = 0;
        values[Control::SoundEffectsBox] = 1;
        values[Control::StopBeforeNextBox] = 1;
        values[Control::SpeedSlider] = 150;
        values[Control::PitchSlider] = 175;
        values[Control::VolumeSlider] = 75;
    }

    QString caption(Control c) const override { return captions.value(c); }
    void setCaption(Control c, const QString& t) override { captions[c] = t; }
    bool isEnabled(Control c) const override { return enabled.value(c, true); }
    void setEnabled(Control c, bool e) override { enabled[c] = e; }
    bool isVisible(Control c) const override { return visible.value(c, true); }
    void setVisible(Control c, bool v) override { visible[c] = v; }
    int value(Control c) const override { return values.value(c); }
    void setValue(Control c, int v) override { values[c] = v; }
    QString text() const override { return m_text; }
    void setText(const QString& t) override
    {
        m_text = t;
        // Replacing the text puts the caret at its end with nothing selected, so setting "Hello"
        // leaves selStart 5 and selLength 0.
        selStart = int(t.size());
        selLength = 0;
    }
    void selectText(int start, int length) override
    {
        // The range is stored as given, without comparing it to the text length.
        selStart = start;
        selLength = length;
    }
    int selectionStart() const override { return selStart; }
    int selectionLength() const override { return selLength; }
    void setTextBackgroundEnabledLook(bool w) override { windowColour = w; }
    void highlightSpokenWord(int start, int length) override { spokenWord = {start, length}; }
    void clearSpokenWord() override { spokenWord = {-1, 0}; }
    void setSpokenNames(const SpokenNames& n) override { spokenNames = n; }
    void setDialogLanguage(const QString& l) override { dialogLanguage = l; }
    void setDefaultButton(Control b) override { defaultBtn = b; }
    Control defaultButton() const override { return defaultBtn; }
    void setFocus(Control c) override { focused = c; }
    void setAnimationNames(const QStringList& n) override { names = n; }
    QStringList animationNames() const override { return names; }
    // Only the Read control has a position; any other control reports 0 twips on both axes.
    int leftTwips(Control c) const override { return c == Control::Read ? readLeftTwips : 0; }
    int topTwips(Control c) const override { return c == Control::Read ? readTopTwips : 0; }
    // A fixed 15 twips per pixel, so Read at 120 and 240 twips sits at pixel 8 across and 16 down.
    double twipsPerPixelX() const override { return 15; }
    double twipsPerPixelY() const override { return 15; }
    WindowState windowState() const override { return state; }
    // Counts calls rather than flagging them, so a test can tell one bring-to-front from several.
    void bringToFront() override { ++broughtToFront; }
    void closeWindow() override { closed = true; }

    QMap<Control, QString> captions;
    QMap<Control, bool> enabled;
    QMap<Control, bool> visible;
    QMap<Control, int> values;
    QString m_text;
    int selStart = 0;
    int selLength = 0;
    bool windowColour = false;
    QPair<int, int> spokenWord{-1, 0};  // start, length; -1 when none is marked
    SpokenNames spokenNames;
    QString dialogLanguage;
    // Both start at Control::Window until setDefaultButton or setFocus changes them.
    Control defaultBtn = Control::Window;
    Control focused = Control::Window;
    QStringList names;
    int readLeftTwips = 120;
    int readTopTwips = 240;
    WindowState state = WindowState::Normal;
    int broughtToFront = 0;
    bool closed = false;
};
