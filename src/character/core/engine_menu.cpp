/*
 * Builds the pop-up and notification-area menu lists from the program's commands plus the engine's
 * own Show, Hide and Settings entries, and maps a chosen name back to its meaning. Captions come
 * from engineText in the given language; a separator is an entry with empty name and caption.
 */
#include "character/core/engine_menu.h"

#include "character/core/engine_texts.h"

namespace {

// The engine's own entries carry names no program command can have.
const QString kShowEntry = QStringLiteral("\x01show");
const QString kHideEntry = QStringLiteral("\x01hide");
const QString kSettingsEntry = QStringLiteral("\x01settings");

const EngineMenuEntry kSeparator{{}, {}, true};

EngineMenuEntry commandEntry(const QPair<QString, QString>& command)
{
    // A command with an empty caption shows its name: {"Open", ""} becomes name "Open" and caption
    // "Open".
    return {command.first, command.second.isEmpty() ? command.first : command.second, false};
}

}  // namespace

QList<EngineMenuEntry> popupMenuEntries(const EngineCommands& commands, std::uint32_t languageId)
{
    QList<EngineMenuEntry> entries;
    for (const auto& command : commands)
        entries.append(commandEntry(command));
    // With no commands the pop-up menu starts directly with Hide, without a leading separator.
    if (!entries.isEmpty())
        entries.append(kSeparator);
    entries.append({kHideEntry, engineText(EngineText::MenuHide, languageId), false});
    entries.append({kSettingsEntry, engineText(EngineText::MenuSettings, languageId), false});
    return entries;
}

QList<EngineMenuEntry> trayMenuEntries(const EngineCommands& commands, std::uint32_t languageId, bool shown)
{
    QList<EngineMenuEntry> entries;
    if (shown)
        entries.append({kHideEntry, engineText(EngineText::MenuHide, languageId), false});
    else
        entries.append({kShowEntry, engineText(EngineText::MenuShow, languageId), false});
    // This separator is always added, the next one only when there are commands, so with none the
    // menu is Show or Hide, a separator, then Settings.
    entries.append(kSeparator);
    for (const auto& command : commands)
        entries.append(commandEntry(command));
    if (!commands.isEmpty())
        entries.append(kSeparator);
    entries.append({kSettingsEntry, engineText(EngineText::MenuSettings, languageId), false});
    return entries;
}

EngineMenuChoice engineMenuChoice(const QString& name)
{
    if (name == kShowEntry)
        return EngineMenuChoice::Show;
    if (name == kHideEntry)
        return EngineMenuChoice::Hide;
    if (name == kSettingsEntry)
        return EngineMenuChoice::Settings;
    return EngineMenuChoice::Command;
}
