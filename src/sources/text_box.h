#pragma once

#include "reading/reading_commands.h"
#include "view/main_view.h"

namespace sources {

// Replaces the whole text of the text box. A real change runs the box's change handling,
// exactly as an edit by the user would.
inline void replaceSpeakText(MainView& view, ReadingCommands& reading, const QString& text)
{
    if (text.isEmpty() ? !view.hasText() : view.text() == text)
        return;
    view.setText(text);
    reading.speakTextChanged();
}

} // namespace sources
