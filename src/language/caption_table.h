#pragma once

#include "view/main_view.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The strings the main window shows in each interface language, as data: every caption the
// language switch writes, the window title, and the two messages other modules show later.
namespace language {

enum class Column { English, German, Spanish, Italian };

// The column of a code, testing English, German, Spanish, then Italian; none for any other
// code (the further speech language included).
std::optional<Column> columnForCode(const QString& code);

struct CaptionRow {
    Control control; // Control::Window: the window title
    std::array<const char*, 4> text; // UTF-8, by Column
};

// The window title and the 33 captions, in the order the English language writes them.
std::span<const CaptionRow> captionRows();

// The reading menu (pause, sentence steps) and the recording's cancel item, written beside the table on every language switch.
std::span<const CaptionRow> readingMenuRows();
// The column of a language index (ColumnStrings::languageIndex); none for any other.
std::optional<Column> columnForIndex(std::uint8_t languageIndex);

struct ColumnStrings {
    std::uint8_t languageIndex;
    const char* finishedText;
    const char* overwritePrompt;
    const char* dialogLanguage; // of Qt's own dialogs
};

const ColumnStrings& columnStrings(Column column);

// Short phrases for the controls without a caption (text box, animation list, record browsers).
SpokenNames spokenNames(Column column);

inline QString text(const CaptionRow& row, Column column)
{
    return QString::fromUtf8(row.text[std::size_t(column)]);
}

} // namespace language
