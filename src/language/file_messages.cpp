/*
 * Picks a localized message template by kind and language index and returns it with its
 * placeholders still open, for the caller to fill with QString::arg. Each kind has one four-entry
 * array in Column order, and the language index is mapped to a column through the language table.
 */
#include "language/file_messages.h"

#include "language/languages.h"

#include <array>

namespace language {

namespace {

// By Column.
using Texts = std::array<const char*, 4>;

const Texts kCannotRead = {
    "The file cannot be read:\n%1\n\n%2",
    "Die Datei kann nicht gelesen werden:\n%1\n\n%2",
    "No se puede leer el archivo:\n%1\n\n%2",
    "Impossibile leggere il file:\n%1\n\n%2",
};
const Texts kNotAFile = {
    "Only ordinary files can be opened:\n%1",
    "Nur gewöhnliche Dateien können geöffnet werden:\n%1",
    "Solo se pueden abrir archivos normales:\n%1",
    "Si possono aprire solo file normali:\n%1",
};
// The limit's %2 comes before the file's %1 in the text. arg fills the lowest-numbered marker
// first wherever it stands, so the file goes into the first arg call and the limit into the
// second.
const Texts kTooLarge = {
    "The file is too large (more than %2 MB):\n%1",
    "Die Datei ist zu groß (mehr als %2 MB):\n%1",
    "El archivo es demasiado grande (más de %2 MB):\n%1",
    "Il file è troppo grande (più di %2 MB):\n%1",
};
const Texts kCannotSave = {
    "The file could not be saved:\n%1\n\n%2",
    "Die Datei konnte nicht gespeichert werden:\n%1\n\n%2",
    "No se pudo guardar el archivo:\n%1\n\n%2",
    "Impossibile salvare il file:\n%1\n\n%2",
};
const Texts kCannotRecord = {
    "The recording could not be saved:\n%1\n\n%2",
    "Die Aufnahme konnte nicht gespeichert werden:\n%1\n\n%2",
    "No se pudo guardar la grabación:\n%1\n\n%2",
    "Impossibile salvare la registrazione:\n%1\n\n%2",
};

const Texts kNotText = {
    "The file does not contain text:\n%1",
    "Die Datei enthält keinen Text:\n%1",
    "El archivo no contiene texto:\n%1",
    "Il file non contiene testo:\n%1",
};
const Texts kOneFileOnly = {
    "Only one file can be opened at a time, not %1.",
    "Es kann nur eine Datei auf einmal geöffnet werden, nicht %1.",
    "Solo se puede abrir un archivo a la vez, no %1.",
    "Si può aprire un solo file alla volta, non %1.",
};

const Texts& texts(FileMessage message)
{
    switch (message) {
    case FileMessage::CannotRead:
        return kCannotRead;
    case FileMessage::NotAFile:
        return kNotAFile;
    case FileMessage::TooLarge:
        return kTooLarge;
    case FileMessage::CannotSave:
        return kCannotSave;
    case FileMessage::NotText:
        return kNotText;
    case FileMessage::OneFileOnly:
        return kOneFileOnly;
    // CannotRecord breaks out to the return below, which also catches any value outside the
    // enumerators.
    case FileMessage::CannotRecord:
        break;
    }
    return kCannotRecord;
}

} // namespace

QString fileMessage(FileMessage message, std::uint8_t languageIndex)
{
    const Language* l = findLanguageByIndex(languageIndex);
    // An index with no language, such as 0, falls back to the German column. Index 2 finds Spanish
    // and yields "No se puede leer el archivo:..." for CannotRead.
    return QString::fromUtf8(texts(message)[std::size_t(l ? l->column : Column::German)]);
}

} // namespace language
