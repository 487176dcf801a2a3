/*
 * Exercises recording and playing wave files through WaveFiles, using the fixture's fake view,
 * state, dialogs, speech and timer. Each choose answers one file request, and a request with
 * nothing chosen acts as a cancelled dialog. After record, play or cancelRecording, the tests
 * check the speech calls in order, the recording-status controls, and the questions and messages
 * shown. They also check what the character was asked to say. The end of a recording is driven by
 * emitting failed or finished on the fake speech object by hand.
 */
#include "sources/wave_files.h"
#include "sources_fixture.h"

#include <sys/stat.h>

namespace {
struct WaveFilesTest : SourcesTest {
    WaveFiles waves{view, state, dialogs, speech, recordingStatusTimer};
    WaveFilesTest()
    {
        // Five engines, numbered from 1 in this order; "en-a" (3) and "en-b" (5) share 1033, so
        // the search must stop at the first.
        speech.engines = {{"de", 1031}, {"es", 1034}, {"en-a", 1033}, {"it", 1040}, {"en-b", 1033}};
        view.setText("Hallo");
    }
};
} // namespace

TEST(RecordLanguage, FollowsTheInterfaceCode)
{
    // The hexadecimal code after "&H" becomes the language id. "&H0419" yields 0, and so does the
    // lowercase prefix "&h".
    const std::pair<const char*, int> cases[] = {
        {"&H407", 1031}, {"&H0C0A", 1034}, {"&H409", 1033}, {"&H0410", 1040}, {"&H0419", 0}, {"&h409", 0}};
    for (const auto& [code, id] : cases)
        EXPECT_EQ(WaveFiles::recordLanguageFor(code), id) << code;
}

TEST_F(WaveFilesTest, RecordSelectsTheFirstEngineOfTheLanguageAndSpeaksTheWholeTextIntoTheFile)
{
    // 40000 characters check that the text reaches speak whole rather than cut into pieces.
    const QString longText(40000, 'a');
    view.setText(longText);
    view.captions[Control::RecordingStatusText] = "Finished!";
    recordingStatusTimer.active = true;
    choose(path("out.wav"));
    waves.record();
    EXPECT_EQ(state.recordLanguageId, 1033);
    // The engine is selected and the wave target set before reset and speak.
    EXPECT_EQ(speech.calls, QStringList({"select 3", "wave " + path("out.wav"), "reset", "speak " + longText}));
    EXPECT_TRUE(view.isVisible(Control::RecordingStatus));
    EXPECT_EQ(view.caption(Control::RecordingStatusText), QString()) << "no status left from the last recording";
    EXPECT_FALSE(recordingStatusTimer.active);
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Wave (*.wav)|*.wav");
}

TEST_F(WaveFilesTest, EngineSearch)
{
    struct Case {
        const char* name;
        QString code;
        bool engineChosen;
        int recordId;
        QString select;
    };
    // With engineChosen set, the stored recordLanguageId (1040) wins over the Spanish code, so
    // "it" (4) is chosen. For "&H0419", which maps to 0, the last id is kept. An id no engine has,
    // such as 1049 or 0, ends at 21.
    const Case cases[] = {
        {"Spanish looks for 1034", "&H0C0A", false, 0, "select 2"},
        {"a confirmed engine keeps the language", "&H0C0A", true, 1040, "select 4"},
        {"unknown code keeps the last language", "&H0419", false, 1031, "select 1"},
        {"no match selects one past the range", "&H0419", false, 1049, "select 21"},
        {"language 0 never matches beyond the engines", "&H0419", true, 0, "select 21"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        speech.calls.clear();
        state.languageCode = k.code;
        state.engineChosen = k.engineChosen;
        state.recordLanguageId = k.recordId;
        choose(path("x.wav"));
        waves.record();
        // ASSERT stops the case before indexing an empty call list.
        ASSERT_FALSE(speech.calls.isEmpty());
        EXPECT_EQ(speech.calls[0], k.select);
    }
}

TEST_F(WaveFilesTest, OverwriteQuestionAndCancel)
{
    waves.record(); // cancelled
    EXPECT_TRUE(speech.calls.isEmpty());

    write(path("old.wav"), "RIFF old");
    choose(path("old.wav"));
    dialogs.yesNoAnswer = false;
    waves.record();
    // The overwrite prompt is asked once, and "no" leaves the old bytes and the status hidden.
    EXPECT_EQ(dialogs.questions, QStringList{state.overwritePrompt});
    EXPECT_TRUE(speech.calls.isEmpty());
    EXPECT_FALSE(view.isVisible(Control::RecordingStatus));
    EXPECT_EQ(read(path("old.wav")), "RIFF old");

    choose(path("old.wav"));
    dialogs.yesNoAnswer = true;
    waves.record();
    EXPECT_TRUE(speech.calls.contains("wave " + path("old.wav")));
    EXPECT_TRUE(view.isVisible(Control::RecordingStatus));
}

TEST_F(WaveFilesTest, AFailedRecordingTakesTheStatusAwayAndTellsTheUser)
{
    choose(path("out.wav"));
    waves.record();
    ASSERT_TRUE(view.isVisible(Control::RecordingStatus));
    emit speech.failed("No space left on device");
    EXPECT_FALSE(view.isVisible(Control::RecordingStatus));
    EXPECT_EQ(dialogs.messages,
              QStringList{"The recording could not be saved:\n" + path("out.wav") + "\n\nNo space left on device"});

    // Only a recording under way is reported, and only once.
    emit speech.failed("again");
    // Index 2 switches the message text to the Spanish one checked below.
    state.languageIndex = 2;
    choose(path("out.wav"));
    waves.record();
    // A finished recording no longer counts as under way, so the next failure stays silent.
    emit speech.finished(1, 1, 100);
    emit speech.failed("not a recording");
    EXPECT_EQ(dialogs.messages.size(), 1);
    choose(path("out.wav"));
    waves.record();
    emit speech.failed("Permission denied");
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].startsWith(QString::fromUtf8("No se pudo guardar la grabación:")));
}

TEST_F(WaveFilesTest, CancelDropsOnlyARecordingUnderWay)
{
    waves.cancelRecording();
    EXPECT_TRUE(speech.calls.isEmpty()) << "nothing is being recorded";

    choose(path("out.wav"));
    waves.record();
    speech.calls.clear();
    waves.cancelRecording();
    EXPECT_EQ(speech.calls, QStringList{"reset"});
    EXPECT_FALSE(view.isVisible(Control::RecordingStatus));
    // A second cancel sends no second reset, and a late failure after cancelling shows no message.
    waves.cancelRecording();
    emit speech.failed("late");
    EXPECT_EQ(speech.calls, QStringList{"reset"});
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "a cancelled recording is no failure";
}

TEST_F(WaveFilesTest, PlayLetsTheCharacterSpeakTheFile)
{
    write(path("klang.wav"), "RIFF");
    choose(path("klang.wav"));
    waves.play();
    const Dialogs::FileRequest& r = dialogs.fileRequests[0];
    EXPECT_EQ(r.initialDir, state.programDir);
    EXPECT_EQ(r.filter, "Klang-Dateien (*.wav)|*.wav");
    // The file is handed to the character as a URL with empty text, which shows up as one empty
    // spoken entry.
    EXPECT_EQ(c->spoken, QStringList{QString()});
    EXPECT_EQ(c->spokenUrls, QStringList{path("klang.wav")});

    waves.play(); // cancelled
    choose(path("missing.wav"));
    waves.play();
    // A named pipe and a link to /dev/zero are not regular files, so neither is played; spoken
    // stays at the one earlier entry.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.wav")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.wav")));
    choose(path("pipe.wav"));
    waves.play();
    choose(path("zero.wav"));
    waves.play();
    EXPECT_EQ(c->spoken.size(), 1);
}
