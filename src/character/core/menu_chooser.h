#pragma once

#include "character/core/engine_menu.h"

#include <QPoint>
#include <optional>

// Lets the user choose from a character's pop-up menu: the engine asks through this and
// acts on the answer. The desktop shows a real menu (QtMenuChooser); tests answer at once.
class MenuChooser
{
public:
    virtual ~MenuChooser() = default;
    // Shows the entries at a screen point and waits for the user: the chosen entry's name,
    // nothing when the menu was dismissed. May run the event loop meanwhile.
    virtual std::optional<QString> choose(const QList<EngineMenuEntry>& entries, QPoint at) = 0;
};
