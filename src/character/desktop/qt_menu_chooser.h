#pragma once

#include "character/core/menu_chooser.h"

class QMenu;

// The desktop's pop-up menu: a QMenu run until the user chooses or dismisses it.
class QtMenuChooser : public MenuChooser
{
public:
    std::optional<QString> choose(const QList<EngineMenuEntry>& entries, QPoint at) override;
};

// Adds the entries to a menu, each action carrying its entry's name as data.
void addMenuEntries(QMenu& menu, const QList<EngineMenuEntry>& entries);
