#pragma once

#include "character/core/engine_settings.h"
#include "character/desktop/engine_character.h"
#include "platform/agent.h"

#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class CharacterVoice;
class EngineClock;
class MenuChooser;
class PropertySheet;
class QAction;
class QImage;
class QMenu;
class RandomSource;

// The character engine: loads characters under identifiers, shows them on the desktop,
// offers their pop-up menu and its settings window, and reports the user's dealings
// with them. Owned by the program's main window.
class AgentEngine : public AgentControl
{
    Q_OBJECT
public:
    using VoiceFactory = std::function<std::unique_ptr<CharacterVoice>()>;

    // The desktop's engine: real clock and randomness, voices of the shared speech engine.
    explicit AgentEngine(QObject* parent = nullptr);
    // Every character gets a voice from the factory.
    explicit AgentEngine(VoiceFactory voices, QObject* parent = nullptr);
    AgentEngine(VoiceFactory voices, std::unique_ptr<EngineClock> clock, std::unique_ptr<RandomSource> random,
                QObject* parent = nullptr);
    ~AgentEngine() override;

    bool load(const QString& id, const QString& path, QString* error = nullptr) override;
    AgentCharacter* character(const QString& id) override;
    void unload(const QString& id) override;

    bool audioOutputEnabled() const override { return m_settings.speechOutput; }
    bool soundEffectsEnabled() const override { return m_settings.soundEffects; }
    void setPropertySheetVisible(bool visible) override;

    EngineCharacter* engineCharacter(const QString& id);
    PropertySheet* propertySheet();
    const EngineSettings& settings() const { return m_settings; }
    void applySettings(const EngineSettings& settings);

    // The character's pop-up menu: the program's commands, then the engine's own entries.
    std::unique_ptr<QMenu> createMenu(EngineCharacter* character);
    // The notification-area menu: show or hide, the program's commands, the settings.
    void fillTrayMenu(EngineCharacter* character, QMenu& menu);
    void menuChosen(EngineCharacter* character, const QAction* action);
    void menuChosen(EngineCharacter* character, const QString& entryName);
    // Who lets the user choose from the pop-up menu; a QMenu unless replaced.
    void setMenuChooser(std::unique_ptr<MenuChooser> chooser);
    // The language of the settings window: the one the program set last on a character.
    std::uint32_t languageId() const { return m_languageId; }

private:
    void showMenu(EngineCharacter* character, QPoint globalPos);
    void addTray(EngineCharacter* character, const QImage& picture);
    void onLanguageChanged(EngineCharacter* character);

    VoiceFactory m_voices;
    std::unique_ptr<EngineClock> m_clock;
    std::unique_ptr<RandomSource> m_random;
    EngineSettings m_settings;
    QMap<QString, EngineCharacter*> m_characters;
    std::vector<std::unique_ptr<EngineCharacter>> m_all;  // loaded and unloaded shells
    std::unique_ptr<PropertySheet> m_sheet;
    std::unique_ptr<MenuChooser> m_menuChooser;
    std::uint32_t m_languageId = 0x0409;
};
