#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class Dialogs;
class MainView;
class SpeechControl;
class Timer;
struct ProgramState;

// Recording the text box into a wave file through the window's speech control, and the
// character speaking a wave file with moving lips. Owned by the form; the speech
// control's progress and end reach the recording frame through the form's event wiring.
class WaveFiles
{
public:
    // Engines asked for the recording language: 1 to this number.
    static constexpr int kEnginesSearched = 20;

    WaveFiles(MainView& view, ProgramState& state, Dialogs& dialogs, SpeechControl& speech,
              Timer& recordingStatusTimer);

    void record();
    // Drops the recording under way: its partial file goes, a file it was to replace stays.
    // Nothing when no recording is under way.
    void cancelRecording();
    void play();

    // The language identifier recording looks for at an interface language code, or 0
    // when the code is none of the four. Spanish records with the traditional-sort
    // identifier 1034, which speech engines announce, not with 3082.
    static std::int32_t recordLanguageFor(const QString& languageCode);

private:
    int engineForRecording() const;

    void recordingFailed(const QString& reason);

    MainView& m_view;
    ProgramState& m_state;
    Dialogs& m_dialogs;
    SpeechControl& m_speech;
    Timer& m_recordingStatusTimer;
    // Context of the connection to the speech control: it ends with this object.
    QObject m_connections;
    QString m_recordName;
    // The file of the recording under way, empty when none is.
    QString m_recording;
    QString m_playName;
};
