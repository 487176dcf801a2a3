#pragma once

#include "character/core/engine_settings.h"
#include "platform/agent.h"

#include <QList>
#include <QPair>
#include <functional>
#include <memory>

class CharacterActor;
class CharacterVoice;
class DesktopStage;
class EngineClock;
class QMenu;
class QSystemTrayIcon;
class RandomSource;
namespace acs {
class Character;
}

// One loaded character of the engine: the character file's model, its voice, its windows
// and the actor carrying out its requests. After its unload the object lives on as an
// empty shell, so a program still holding it only has its requests dropped.
class EngineCharacter : public AgentCharacter
{
public:
    EngineCharacter(QString id, std::unique_ptr<acs::Character> model, std::unique_ptr<CharacterVoice> voice,
                    EngineClock& clock, RandomSource& random);
    ~EngineCharacter() override;

    void speak(const QString& text, const QString& url = {}) override;
    void play(const QString& animation) override;
    void stop() override;
    bool pause() override;
    void resume() override;
    bool isPaused() const override;
    std::optional<SpeechPosition> speechPosition() const override;
    void moveTo(int x, int y) override;
    void show(bool fast = false) override;
    void hide(bool fast = false) override;

    int left() const override;
    int top() const override;
    void setLeft(int x) override;
    void setTop(int y) override;
    QString name() const override { return m_name; }
    void setLanguageId(std::uint32_t langId) override;
    void setSoundEffectsOn(bool on) override;
    std::uint32_t balloonStyle() const override;
    void setBalloonStyle(std::uint32_t style) override;
    QStringList animationNames() const override { return m_animationNames; }
    void removeAllCommands() override { m_commands.clear(); }
    void addCommand(const QString& name, const QString& caption) override { m_commands.append({name, caption}); }

    const QString& id() const { return m_id; }
    // The language of the engine's texts for this character: the one the program set last.
    std::uint32_t languageId() const { return m_languageId; }
    bool isShown() const;
    bool isLoaded() const { return m_actor != nullptr; }
    const QList<QPair<QString, QString>>& commands() const { return m_commands; }
    void applySettings(const EngineSettings& settings);
    // Null once unloaded.
    CharacterActor* actor() { return m_actor.get(); }
    DesktopStage* stage() { return m_stage.get(); }
    CharacterVoice* voice() { return m_voice.get(); }
    // Drops the model, the voice, the windows and the tray icon; what remains refuses
    // requests quietly.
    void unload();

    // The character's notification-area icon and its menu, owned here so they go with it.
    void setTray(std::unique_ptr<QSystemTrayIcon> icon, std::unique_ptr<QMenu> menu);
    QSystemTrayIcon* trayIcon() { return m_tray.get(); }
    QMenu* trayMenu() { return m_trayMenu.get(); }
    // Called after the program set the character's language.
    std::function<void()> languageChanged;

private:
    bool loaded(const char* request) const;

    QString m_id;
    QString m_name;
    QStringList m_animationNames;
    QList<QPair<QString, QString>> m_commands;
    std::unique_ptr<acs::Character> m_model;
    std::unique_ptr<CharacterVoice> m_voice;
    std::unique_ptr<DesktopStage> m_stage;
    std::unique_ptr<CharacterActor> m_actor;
    std::unique_ptr<QMenu> m_trayMenu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::uint32_t m_languageId = 0x0409;
};
