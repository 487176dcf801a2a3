#include "character/desktop/qt_menu_chooser.h"

#include <QMenu>

std::optional<QString> QtMenuChooser::choose(const QList<EngineMenuEntry>& entries, QPoint at)
{
    // Nothing of this object is touched after exec(): the engine owning it may be gone by then.
    QMenu menu;
    addMenuEntries(menu, entries);
    if (const QAction* chosen = menu.exec(at))
        return chosen->data().toString();
    return std::nullopt;
}

void addMenuEntries(QMenu& menu, const QList<EngineMenuEntry>& entries)
{
    for (const EngineMenuEntry& entry : entries) {
        if (entry.separator)
            menu.addSeparator();
        else
            menu.addAction(entry.caption)->setData(entry.name);
    }
}
