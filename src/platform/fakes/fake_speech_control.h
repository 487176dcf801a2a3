#pragma once

#include "platform/speech_control.h"

#include <QStringList>
#include <vector>

// Engines are plain data; every operation is recorded in `calls`.
class FakeSpeechControl : public SpeechControl
{
public:
    struct Engine {
        QString name;
        int languageId;
    };

    int engineCount() const override { return int(engines.size()); }
    // Engines are numbered from 1, so engine 1 is engines[0]; a number outside 1..count gives an
    // empty name.
    QString engineName(int i) const override { return valid(i) ? engines[i - 1].name : QString(); }
    // A number outside 1..count gives language 0.
    int engineLanguageId(int i) const override { return valid(i) ? engines[i - 1].languageId : 0; }
    void selectEngine(int i) override
    {
        // The call is logged even for an invalid number, which leaves `current` unchanged.
        calls.append(QStringLiteral("select %1").arg(i));
        if (valid(i))
            current = i;
    }
    // Behaves like selectEngine apart from the log word, so a test tells the two calls apart by
    // "select" and "current".
    void setCurrentEngine(int i) override
    {
        calls.append(QStringLiteral("current %1").arg(i));
        if (valid(i))
            current = i;
    }
    void setSpeed(int s) override { calls.append(QStringLiteral("speed %1").arg(s)); }
    void setPitch(int p) override { calls.append(QStringLiteral("pitch %1").arg(p)); }
    void setOutputWaveFile(const QString& path) override { calls.append("wave " + path); }
    void reset() override { calls.append("reset"); }
    // Speaking only logs; finished, failed and progress come only when the test emits them.
    void speak(const QString& text) override { calls.append("speak " + text); }

    using SpeechControl::failed;
    using SpeechControl::finished;
    using SpeechControl::progress;

    std::vector<Engine> engines;
    // Starts at 1 even when there are no engines.
    int current = 1;
    QStringList calls;

private:
    bool valid(int i) const { return i >= 1 && i <= engineCount(); }
};
