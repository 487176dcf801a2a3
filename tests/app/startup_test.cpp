/*
 * Drives runStartupSequence with a FakeSettingsStore and FakeDialogs to check how it picks the
 * character file, the language code and index, and what it writes to or removes from the store.
 * Each test creates files in a temporary directory through makeFile, which makes any missing
 * folders and an empty file. start always passes the same program folder and the chars folder with
 * a trailing slash. An empty optional is the result when no character file is found.
 */
#include "app/startup.h"
#include "common/test_support.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct StartupFixture : ::testing::Test {
    QTemporaryDir dir;
    FakeSettingsStore settings;
    FakeDialogs dialogs;
    // The trailing slash is part of the value that the tests expect back unchanged in
    // StartupValues::charsDir.
    QString charsDir() const { return dir.filePath("chars") + '/'; }
    QString makeFile(const QString& relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // Opening for writing creates the empty file; QFile closes it when f leaves scope.
        f.open(QIODevice::WriteOnly);
        return path;
    }
    std::optional<StartupValues> start() { return runStartupSequence(settings, dialogs, "/opt/lexorama", charsDir()); }
};

} // namespace

// With nothing stored, merlin.acs in the chars folder is used, the code is &H409 with index 3, the
// program folder is written under app_pfad and no message is shown.
TEST_F(StartupFixture, FreshStoreTakesTheDefaultCharacterAndEnglish)
{
    const QString merlin = makeFile("chars/merlin.acs");
    const auto v = start();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->characterPath, merlin);
    EXPECT_EQ(v->charsDir, charsDir());
    EXPECT_EQ(v->languageCode, "&H409");
    EXPECT_EQ(v->languageIndex, 3);
    EXPECT_EQ(settings.values.value("app_pfad"), "/opt/lexorama");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A stored path to an existing file is used as it is, even outside the chars folder, and nothing
// is written under app_pfad.
TEST_F(StartupFixture, StoredExistingCharacterNeedsNoDefault)
{
    const QString other = makeFile("elsewhere/Genie.acs");
    settings.values["pfad"] = other;
    const auto v = start();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->characterPath, other);
    EXPECT_FALSE(settings.values.contains("app_pfad"));
}

TEST_F(StartupFixture, StalePathFallsBackToTheDefault)
{
    const QString merlin = makeFile("chars/merlin.acs");
    // A missing file, a folder, an unusable name and an existing hidden file must all be rejected
    // in favour of merlin.acs, with pfad removed and app_pfad written.
    for (const QString stale : {dir.filePath("gone.acs"), dir.filePath("chars"), QString("\x01/::*?"), dir.filePath(".hidden.acs")}) {
        SCOPED_TRACE(stale.toStdString());
        if (stale.endsWith(".hidden.acs"))
            makeFile(".hidden.acs");
        // Assigning the whole map each round also drops the app_pfad left by the round before, so
        // the check sees only this round's write.
        settings.values = {{"pfad", stale}};
        const auto v = start();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->characterPath, merlin);
        EXPECT_FALSE(settings.values.contains("pfad"));
        EXPECT_EQ(settings.values.value("app_pfad"), "/opt/lexorama");
    }
}

// With neither the stored file nor merlin.acs present, start returns nothing after exactly one
// message; pfad is still removed and app_pfad stays unwritten.
TEST_F(StartupFixture, NoCharacterAtAllEndsWithMerlinQuestion)
{
    settings.values["pfad"] = dir.filePath("gone.acs");
    EXPECT_FALSE(start());
    EXPECT_EQ(dialogs.messages, QStringList{"Merlin????"});
    EXPECT_FALSE(settings.values.contains("pfad"));
    EXPECT_FALSE(settings.values.contains("app_pfad"));
}

TEST_F(StartupFixture, StoreThatRefusesTheRemovalStillStarts)
{
    // remove does nothing here, so pfad stays stored; startup must still fall back to merlin.acs
    // and not depend on the removal.
    struct StubbornStore : FakeSettingsStore {
        void remove(const QString&) override {}
    } stubborn;
    stubborn.values["pfad"] = dir.filePath("gone.acs");
    const QString merlin = makeFile("chars/merlin.acs");
    const auto v = runStartupSequence(stubborn, dialogs, "/opt/lexorama", charsDir());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->characterPath, merlin);
}

// The stored jezik value is matched exactly: only four codes map to indexes 1 to 4. A lower-case h
// or an extra leading zero gives index 0 and keeps the stored code, and an empty value gives &H409
// with index 3.
TEST_F(StartupFixture, LanguageCodesCompareExactly)
{
    makeFile("chars/merlin.acs");
    const struct {
        const char* stored;
        const char* code;
        int index;
    } cases[] = {
        {"&H407", "&H407", 1},   {"&H0C0A", "&H0C0A", 2}, {"&H409", "&H409", 3},  {"&H0410", "&H0410", 4},
        {"&H0419", "&H0419", 0}, {"&h407", "&h407", 0},   {"&H0407", "&H0407", 0}, {"", "&H409", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Only jezik changes between rounds; the merlin.acs made above serves every round.
        settings.values["jezik"] = c.stored;
        const auto v = start();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->languageCode, c.code);
        EXPECT_EQ(v->languageIndex, c.index);
    }
}
