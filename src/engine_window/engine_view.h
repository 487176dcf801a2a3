#pragma once

#include <QString>

// The speech engine window as its logic sees it. Setting a value never runs a handler.
class EngineView
{
public:
    virtual ~EngineView() = default;

    // The engine list: entry k is engine k + 1; -1 when nothing is selected.
    virtual void addEngine(const QString& name) = 0;
    virtual int engineCount() const = 0;
    virtual int selectedIndex() const = 0;
    virtual void setSelectedIndex(int index) = 0;

    // The captions of the speed and pitch sliders.
    virtual void setSpeedCaption(const QString& text) = 0;
    virtual void setPitchCaption(const QString& text) = 0;
    // The sliders Speed and Pitch (speech_ranges.h) and their value labels.
    virtual int speed() const = 0;
    virtual int pitch() const = 0;
    virtual void setSpeedValueText(const QString& text) = 0;
    virtual void setPitchValueText(const QString& text) = 0;

    // The test button and the test sentence.
    virtual void setTestEnabled(bool enabled) = 0;
    virtual QString testText() const = 0;
    virtual void setTestText(const QString& text) = 0;
};
