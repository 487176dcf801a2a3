/*
 * Drives the whole MainForm through its event handlers on the fixture's fakes. The tests check
 * that load and unload, the buttons and the browsers reach the database, the proverb sets, the
 * clipboard watch and the recording status. The fixture gives a fixed program folder, a deployment
 * password and rows for language 3.
 */
#include "app/main_form.h"
#include "sources_fixture.h"

namespace {
struct SourcesFormTest : ::testing::Test, FormFixture {
    MainForm form{context};
    SourcesFormTest()
    {
        state.programDir = "/opt/lexorama";
        deployment["DatabasePassword"] = "pw";
        database.rows[{ProverbDatabase::Table::Proverbs, 3}] = {"a", "b"};
        database.rows[{ProverbDatabase::Table::TongueTwisters, 3}] = {"c"};
    }
};
} // namespace

TEST_F(SourcesFormTest, LoadOpensTheDatabaseAndTheSetsAndStartsTheWatchLast)
{
    form.load();
    EXPECT_EQ(database.openedPath, "/opt/lexorama/zgb.mdb");
    EXPECT_EQ(database.openedWith, "pw");
    EXPECT_EQ(view.caption(Control::ProverbBrowser), "1/2");
    EXPECT_EQ(view.caption(Control::TongueTwisterBrowser), "1/1");

    // Only the change made while speak-always is on gets read; the ones before and after do not.
    clipboard.change("nobody asked");
    form.onClicked(Control::SpeakAlwaysOnItem);
    clipboard.change("gelesen");
    form.onClicked(Control::SpeakAlwaysOffItem);
    clipboard.change("not any more");
    EXPECT_EQ(character()->spoken, QStringList{"gelesen"});
}

TEST_F(SourcesFormTest, UnloadEndsTheWatchAndClosesTheDatabase)
{
    form.load();
    form.onClicked(Control::SpeakAlwaysOnItem);
    form.onUnload();
    clipboard.change("too late");
    // closes counts calls, so the database is closed exactly once.
    EXPECT_EQ(database.closes, 1);
    EXPECT_FALSE(database.isOpen());
}

TEST_F(SourcesFormTest, NoWatchWhenTheCharacterCannotBeLoaded)
{
    // With no loadable character the load ends with abort code 1, and the clipboard watch is never
    // installed.
    agent.loadable.clear();
    form.load();
    EXPECT_EQ(abortCode, 1);
    EXPECT_FALSE(form.clipboardReading().isWatching());
}

TEST_F(SourcesFormTest, ButtonsAndBrowsersReachTheirSources)
{
    form.load();
    clipboard.change("aus der Ablage");
    form.onClicked(Control::Paste);
    EXPECT_EQ(view.text(), "aus der Ablage");

    form.onBrowse(Control::ProverbBrowser, 1);
    EXPECT_EQ(view.caption(Control::ProverbBrowser), "2/2");
    form.onBrowserPressed(Control::ProverbBrowser);
    EXPECT_EQ(view.text(), "b");
    // There is only one tongue twister, so 0.9 still lands on c.
    randoms.push_back(0.9);
    form.onClicked(Control::RandomTongueTwister);
    EXPECT_EQ(view.text(), "c");
    EXPECT_EQ(character()->spoken, QStringList{"c"}) << "read through the Read command";
}

TEST_F(SourcesFormTest, RecordingStatusShowsProgressThenFinishedAndHides)
{
    state.finishedText = "Finished!";
    speech.engines = {{"en", 1033}};
    form.load();
    view.setText("record me");
    dialogs.fileAnswers.push_back({Dialogs::Outcome::Chosen, "/nonexistent/dir/out.wav"});
    // Progress shows its last number as the status text, finished shows the state's finished text,
    // and one tick of the status timer hides the status.
    form.onClicked(Control::RecordItem);
    EXPECT_TRUE(view.isVisible(Control::RecordingStatus));
    emit speech.progress(0, 0, 4711);
    EXPECT_EQ(view.caption(Control::RecordingStatusText), "4711");
    emit speech.finished(0, 0, 0);
    EXPECT_EQ(view.caption(Control::RecordingStatusText), "Finished!");
    ASSERT_TRUE(recordingStatusTimer.active);
    recordingStatusTimer.tick();
    EXPECT_FALSE(view.isVisible(Control::RecordingStatus));
}
