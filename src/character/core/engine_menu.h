#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

// The entries of a character's pop-up and notification-area menus and what choosing one
// means. The desktop part draws them; the engine acts on the choice.
struct EngineMenuEntry {
    QString name;  // reported when chosen: a program command or one of the engine's own
    QString caption;
    bool separator = false;

    bool operator==(const EngineMenuEntry&) const = default;
};

// A program command: its name, then its caption (empty: the name is shown).
using EngineCommands = QList<QPair<QString, QString>>;

// The pop-up menu: the program's commands, then Hide and the settings.
QList<EngineMenuEntry> popupMenuEntries(const EngineCommands& commands, std::uint32_t languageId);
// The notification-area menu: Show or Hide, the program's commands, the settings.
QList<EngineMenuEntry> trayMenuEntries(const EngineCommands& commands, std::uint32_t languageId, bool shown);

enum class EngineMenuChoice { Show, Hide, Settings, Command };
// What the entry of this name stands for; any name not the engine's own is a command.
EngineMenuChoice engineMenuChoice(const QString& name);
