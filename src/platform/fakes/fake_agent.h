#pragma once

#include "platform/agent.h"

#include <QMap>
#include <QSet>
#include <memory>
#include <vector>

// Records every request; `calls` holds them in order as "play Wave", "speak text" and so on.
class FakeCharacter : public AgentCharacter
{
public:
    void speak(const QString& text, const QString& url = {}) override;
    void play(const QString& animation) override { calls.append("play " + animation); }
    void stop() override
    {
        calls.append("stop");
        // Stopping ends the speech and any pause, so pause() returns false until the test sets
        // `speaking` again.
        speaking.reset();
        paused = false;
    }
    // Speaking is what the test says: `speaking` set means a speech is under way.
    bool pause() override
    {
        // Nothing is logged when pause refuses, for example on a second pause in a row.
        if (!speaking || paused)
            return false;
        calls.append("pause");
        paused = true;
        return true;
    }
    void resume() override
    {
        // A resume without a pause logs nothing.
        if (!paused)
            return;
        calls.append("resume");
        paused = false;
    }
    bool isPaused() const override { return paused; }
    // Returns whatever the test stored; nullopt means no speech.
    std::optional<SpeechPosition> speechPosition() const override { return speaking; }
    void moveTo(int x, int y) override;
    void show(bool fast = false) override;
    void hide(bool fast = false) override;
    int left() const override { return m_left; }
    int top() const override { return m_top; }
    void setLeft(int x) override { m_left = x; }
    void setTop(int y) override { m_top = y; }
    QString name() const override { return characterName; }
    // Each call is pushed, so the whole sequence of language changes stays visible.
    void setLanguageId(std::uint32_t id) override { languageIds.push_back(id); }
    void setSoundEffectsOn(bool on) override { soundEffects.push_back(on); }
    std::uint32_t balloonStyle() const override { return style; }
    void setBalloonStyle(std::uint32_t s) override { style = s; }
    QStringList animationNames() const override { return animations; }
    void removeAllCommands() override { commands.clear(); }
    // Commands are kept in the order they were added, until removeAllCommands empties them.
    void addCommand(const QString& name, const QString& caption) override { commands.append({name, caption}); }

    // For example moveTo(3, 4) appears as "moveTo 3,4" and show(true) as "show fast". The setters
    // of position, language, sound effects, style and commands leave no line here and record only
    // in their own fields.
    QStringList calls;
    QStringList spoken;
    QStringList spokenUrls;
    std::vector<std::uint32_t> languageIds;
    std::vector<bool> soundEffects;
    std::uint32_t style = 0;
    QStringList animations;
    QString characterName = "Fake";
    QList<QPair<QString, QString>> commands;
    // Set by show and cleared by hide; a character starts hidden.
    bool visible = false;
    std::optional<SpeechPosition> speaking;
    bool paused = false;

private:
    // Read through left() and top(); moveTo only logs and does not change them.
    int m_left = 0;
    int m_top = 0;
};

// Loads any path listed in `loadable`; counts loads and unloads.
class FakeAgentControl : public AgentControl
{
public:
    bool load(const QString& id, const QString& path, QString* error = nullptr) override;
    AgentCharacter* character(const QString& id) override;
    void unload(const QString& id) override;
    bool audioOutputEnabled() const override { return audioEnabled; }
    bool soundEffectsEnabled() const override { return soundEffectsOn; }
    void setPropertySheetVisible(bool visible) override { propertySheetVisible = visible; }

    // The character a successful load creates; tests configure it before the load.
    FakeCharacter* nextCharacter();
    // Null for an id that was never loaded or has been unloaded.
    FakeCharacter* loaded(const QString& id);

    QSet<QString> loadable;
    QStringList loads;
    QStringList unloads;
    bool audioEnabled = true;
    bool soundEffectsOn = true;
    bool propertySheetVisible = false;

private:
    // Taken by the next successful load; null until nextCharacter() is called.
    std::unique_ptr<FakeCharacter> m_next;
    QMap<QString, std::shared_ptr<FakeCharacter>> m_characters;
};
