#pragma once

#include "language/languages.h"
#include "view/main_view.h"

#include <QString>
#include <array>
#include <span>

// The strings the main window shows in each interface language, as data: every caption the
// language switch writes and the window title, by the Column of languages.h.
namespace language {

struct CaptionRow {
    Control control; // Control::Window: the window title
    std::array<const char*, 4> text; // UTF-8, by Column
};

// The window title and the 33 captions, in the order the English language writes them.
std::span<const CaptionRow> captionRows();

// The reading menu (pause, sentence steps) and the recording's cancel item, written beside the table on every language switch.
std::span<const CaptionRow> readingMenuRows();

// Short phrases for the controls without a caption (text box, animation list, record browsers).
SpokenNames spokenNames(Column column);

inline QString text(const CaptionRow& row, Column column)
{
    return QString::fromUtf8(row.text[std::size_t(column)]);
}

} // namespace language
