#pragma once

#include <QString>
#include <cstdint>

// What the user is told when a file cannot be opened, saved or recorded, in each interface
// language.
namespace language {

enum class FileMessage {
    CannotRead,   // %1 the file, %2 the system's reason
    NotAFile,     // %1 the path: a folder, a device, a pipe
    TooLarge,     // %1 the file, %2 the limit in MB
    CannotSave,   // %1 the file, %2 the system's reason
    CannotRecord, // %1 the file, %2 the reason
    NotText,      // %1 the file: binary content
    OneFileOnly,  // %1 how many files were given
};

// The message in the language of a language index (1 German, 2 Spanish, 3 English,
// 4 Italian). Index 0, a code of none of the four, keeps the window's built-in German.
QString fileMessage(FileMessage message, std::uint8_t languageIndex);

} // namespace language
