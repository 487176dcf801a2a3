/*
 * Checks the caption lists that popupMenuEntries and trayMenuEntries build from a program's
 * commands and a language id. It also checks that engineMenuChoice tells the engine's own entries
 * apart from commands by entry name. The captions helper flattens entries to plain strings, so
 * each case compares against one expected list.
 */
#include "character/core/engine_menu.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

namespace {

// Captions, "-" for a separator.
QStringList captions(const QList<EngineMenuEntry>& entries)
{
    QStringList list;
    for (const EngineMenuEntry& e : entries)
        list.append(e.separator ? QStringLiteral("-") : e.caption);
    return list;
}

}  // namespace

TEST(EngineMenu, CommandsAndTheEnginesOwnEntries)
{
    // The second command has an empty caption, and the expected lists show "Quiet": an empty
    // caption falls back to the command's name.
    const EngineCommands commands{{"Read", "Read aloud"}, {"Quiet", ""}};
    struct Case {
        const char* name;
        QList<EngineMenuEntry> entries;
        QStringList expected;
    };
    const Case cases[] = {
        {"pop-up", popupMenuEntries(commands, 0x0409),
         {"Read aloud", "Quiet", "-", "&Hide", "Character &Settings..."}},
        {"pop-up, no commands", popupMenuEntries({}, 0x0409), {"&Hide", "Character &Settings..."}},
        {"tray, hidden", trayMenuEntries({}, 0x0409, false), {"Sh&ow", "-", "Character &Settings..."}},
        {"tray, shown, Italian", trayMenuEntries(commands, 0x0410, true),
         {"&Nascondi", "-", "Read aloud", "Quiet", "-", "&Impostazioni del personaggio..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(captions(c.entries), c.expected);
    }

    // A command is reported by its name; the engine's own entries are told apart from any command.
    const QList<EngineMenuEntry> tray = trayMenuEntries(commands, 0x0409, false);
    // The tray menu is built hidden (false), so its first entry is Show; the entries run Show,
    // separator, Read aloud, Quiet, separator, settings, putting Quiet at index 3.
    EXPECT_EQ(engineMenuChoice(tray.at(0).name), EngineMenuChoice::Show);
    EXPECT_EQ(tray.at(3).name, "Quiet");
    EXPECT_EQ(engineMenuChoice(tray.at(3).name), EngineMenuChoice::Command);
    EXPECT_EQ(engineMenuChoice(tray.last().name), EngineMenuChoice::Settings);
    EXPECT_EQ(engineMenuChoice(popupMenuEntries({}, 0x0409).at(0).name), EngineMenuChoice::Hide);
    // A lower-case "hide" is still a command, so it is not taken for the engine's Hide entry.
    EXPECT_EQ(engineMenuChoice("hide"), EngineMenuChoice::Command);
}
