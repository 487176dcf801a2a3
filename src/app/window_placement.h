#pragma once

#include <QRect>
#include <QSize>
#include <optional>

// Where the main window opens so that the character, already on the desktop, does not stand
// on its text box. Prefers a place where the character covers nothing of the window, at full
// size, then narrowed or shortened beside the character down to `smallest`, then one where it
// covers no part of the text box; none when the screen leaves no such place.
// available: the screen's work area; window: the window's frame size; textBox: the text box
// inside the frame; character: the character's window on the desktop.
std::optional<QRect> placeWindowBeside(const QRect& available, const QSize& window, const QSize& smallest,
                                       const QRect& textBox, const QRect& character);
