#pragma once

#include "app/form_context.h"
#include "reading/reading_commands.h"

namespace sources {

// Replaces the whole text of the text box. A real change runs the box's change handling,
// exactly as an edit by the user would.
inline void replaceSpeakText(FormContext& ctx, ReadingCommands& reading, const QString& text)
{
    if (text.isEmpty() ? !ctx.view.hasText() : ctx.view.text() == text)
        return;
    ctx.view.setText(text);
    reading.speakTextChanged();
}

} // namespace sources
