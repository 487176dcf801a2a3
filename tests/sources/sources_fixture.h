/*
 * Fixture for the source tests: the form's fakes, reading commands on the loaded fake character, a
 * temporary folder as program folder, and helpers for files and file dialog answers.
 */
#pragma once

#include "common/form_fixture.h"
#include "common/test_support.h"
#include "reading/reading_commands.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The form's context with a loaded character and a scratch program folder.
struct SourcesTest : ::testing::Test, FormFixture {
    QTemporaryDir dir;
    ReadingCommands reading{view, state, agent, animatePauseTimer, context.random};
    FakeCharacter* c = nullptr;

    // Done in the constructor, so the state is ready before the members of derived fixtures, which
    // are built after this base, are constructed.
    SourcesTest()
    {
        state.programDir = dir.path();
        state.overwritePrompt = "There is a file with the same name! Overwrite?";
        agent.load(kCharacterId, state.characterPath);
        c = character();
        state.character = c;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Latin-1, so a failure prints text.
    static QString read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<missing>");
    }
    // Queues one chosen file for the next file dialog; the tests treat a dialog with nothing
    // queued as cancelled.
    void choose(const QString& file) { dialogs.fileAnswers.push_back({Dialogs::Outcome::Chosen, file}); }
};
