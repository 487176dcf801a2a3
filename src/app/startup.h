#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class Dialogs;
class SettingsStore;

// What the start-up settles before any window exists.
struct StartupValues {
    QString charsDir;
    QString characterPath;
    QString languageCode;
    std::uint8_t languageIndex = 0;
};

// True for an ordinary file: directories, hidden files and paths that cannot be examined
// do not count.
bool isOrdinaryFile(const QString& path);

// Settles the character file and the language. nullopt when neither the stored character
// nor the default "merlin.acs" exists: the user has been shown "Merlin????" and the program
// must end without creating a window.
std::optional<StartupValues> runStartupSequence(SettingsStore& settings, Dialogs& dialogs,
                                                const QString& programDir, const QString& charsDir);
