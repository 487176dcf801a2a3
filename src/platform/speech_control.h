#pragma once

#include "platform/speech_ranges.h"

#include <QObject>
#include <QString>

// A text-to-speech control: numbered engines (voices, from 1), their parameters and
// speaking, either aloud or into a wave file. Speaking returns at once.
class SpeechControl : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int engineCount() const = 0;
    // Outside 1..engineCount(): an empty name and language 0.
    virtual QString engineName(int engine) const = 0;
    virtual int engineLanguageId(int engine) const = 0;
    // A number outside the engines selects nothing and keeps the engine in force.
    virtual void selectEngine(int engine) = 0;
    virtual void setCurrentEngine(int engine) = 0;
    // The whole numbers of the engine window: kSpeedRange and kPitchRange (speech_ranges.h).
    virtual void setSpeed(int speed) = 0;
    virtual void setPitch(int pitch) = 0;
    // What is spoken afterwards goes into this file; empty means the speakers.
    virtual void setOutputWaveFile(const QString& path) = 0;
    // Stops speech in progress at once and drops what was queued.
    virtual void reset() = 0;
    virtual void speak(const QString& text) = 0;

signals:
    // Repeatedly while speaking, as a word is heard: where it starts in the text, the
    // text's length, and how much of the text has been said in percent (worth showing).
    void progress(int position, int length, int percent);
    // Once, when the text has been spoken: the same numbers at the end of the text.
    void finished(int position, int length, int percent);
    // The text could not be spoken (for instance the wave file could not be created).
    void failed(const QString& reason);
};
