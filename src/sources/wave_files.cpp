#include "sources/wave_files.h"

#include "platform/agent.h"
#include "platform/dialogs.h"
#include "platform/speech_control.h"
#include "platform/timer.h"
#include "language/file_messages.h"
#include "language/languages.h"
#include "sources/text_files.h"
#include "view/main_view.h"
#include "view/program_state.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcWaveFiles, "lexorama.sources.wave")

WaveFiles::WaveFiles(MainView& view, ProgramState& state, Dialogs& dialogs, SpeechControl& speech,
                     Timer& recordingStatusTimer)
    : m_view(view)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_speech(speech)
    , m_recordingStatusTimer(recordingStatusTimer)
{
    QObject::connect(&m_speech, &SpeechControl::failed, &m_connections,
                     [this](const QString& reason) { recordingFailed(reason); });
    QObject::connect(&m_speech, &SpeechControl::finished, &m_connections,
                     [this](int, int, int) { m_recording.clear(); });
}

std::int32_t WaveFiles::recordLanguageFor(const QString& languageCode)
{
    const language::Language* l = language::findLanguage(languageCode);
    return l ? l->recordLanguageId : 0;
}

void WaveFiles::record()
{
    ProgramState& state = m_state;
    // Once the user confirmed an engine, the interface language no longer decides it.
    if (!state.engineChosen) {
        if (const std::int32_t id = recordLanguageFor(state.languageCode))
            state.recordLanguageId = id;
    }
    const Dialogs::FileResult chosen =
        m_dialogs.saveFile({QString(), QStringLiteral("Wave (*.wav)|*.wav"), 1, m_recordName});
    if (chosen.outcome != Dialogs::Outcome::Chosen)
        return;
    m_recordName = chosen.path;
    if (QFileInfo(chosen.path).isFile() && !m_dialogs.askYesNo(state.overwritePrompt))
        return;

    // A status left from the previous recording must not hide or mislabel this one.
    m_recordingStatusTimer.stop();
    m_view.setCaption(Control::RecordingStatusText, QString());
    m_view.setVisible(Control::RecordingStatus, true);

    SpeechControl& speech = m_speech;
    speech.selectEngine(engineForRecording());
    m_recording = chosen.path;
    speech.setOutputWaveFile(chosen.path);
    speech.reset();
    // The whole text: recording has no length limit.
    speech.speak(m_view.text());
}

void WaveFiles::cancelRecording()
{
    if (m_recording.isEmpty())
        return;
    m_recording.clear();
    // The engine writes beside the destination and renames only a complete recording.
    m_speech.reset();
    m_view.setVisible(Control::RecordingStatus, false);
}

// The first engine of the wanted language, or one past the searched range (which selects
// nothing and keeps the engine in force). A number beyond the control's engines never
// matches, whatever it answers.
int WaveFiles::engineForRecording() const
{
    const SpeechControl& speech = m_speech;
    int i = 1;
    for (; i <= kEnginesSearched; ++i) {
        if (i <= speech.engineCount() && speech.engineLanguageId(i) == m_state.recordLanguageId)
            break;
    }
    return i;
}

// No end notification will come: the status must not stay up for good, and the user must
// know that the file was not written (an existing one stays as it was).
void WaveFiles::recordingFailed(const QString& reason)
{
    qCWarning(lcWaveFiles) << "recording failed:" << reason;
    m_view.setVisible(Control::RecordingStatus, false);
    if (m_recording.isEmpty())
        return;
    const QString path = std::exchange(m_recording, QString());
    m_dialogs.message(language::fileMessage(language::FileMessage::CannotRecord, m_state.languageIndex)
                              .arg(QDir::toNativeSeparators(path), reason));
}

void WaveFiles::play()
{
    const Dialogs::FileResult chosen = m_dialogs.openFile(
        {sources::dialogFolder(m_state.programDir), QStringLiteral("Klang-Dateien (*.wav)|*.wav"), 1, m_playName});
    if (chosen.outcome != Dialogs::Outcome::Chosen)
        return;
    m_playName = chosen.path;
    // Only an ordinary file: a pipe would block the character, a device never end.
    const QFileInfo file(chosen.path);
    if (!file.isFile() || !file.isReadable() || !m_state.character)
        return;
    m_state.character->speak(QString(), chosen.path);
}
