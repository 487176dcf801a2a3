/*
 * Provides character, agent-control and speech objects that accept every call of the
 * AgentCharacter, AgentControl and SpeechControl interfaces and act on almost none of them.
 * StandInAgentControl is the only one that checks its input: load succeeds only for a path naming
 * an existing file, and creates a StandInCharacter that character() hands out for any name until
 * unload destroys it. StandInCharacter keeps only its balloon style; positions read as zero and
 * names and lists as empty. StandInSpeechControl reports no engines.
 */
#pragma once

// Interim components until the character and speech engines join the program: the window
// and its logic run, nothing is drawn or spoken.
#include "platform/agent.h"
#include "platform/speech_control.h"

#include <QFileInfo>
#include <memory>

class StandInCharacter : public AgentCharacter
{
public:
    void speak(const QString&, const QString& = {}) override {}
    void play(const QString&) override {}
    void stop() override {}
    void moveTo(int, int) override {}
    void show(bool = false) override {}
    void hide(bool = false) override {}
    int left() const override { return 0; }
    int top() const override { return 0; }
    void setLeft(int) override {}
    void setTop(int) override {}
    QString name() const override { return {}; }
    void setLanguageId(std::uint32_t) override {}
    void setSoundEffectsOn(bool) override {}
    // The only state kept: the value setBalloonStyle stored last, 0 until then.
    std::uint32_t balloonStyle() const override { return m_style; }
    void setBalloonStyle(std::uint32_t s) override { m_style = s; }
    QStringList animationNames() const override { return {}; }
    void removeAllCommands() override {}
    void addCommand(const QString&, const QString&) override {}

private:
    std::uint32_t m_style = 0;
};

class StandInAgentControl : public AgentControl
{
public:
    bool load(const QString&, const QString& path, QString* = nullptr) override
    {
        // A missing path or a directory fails without touching a character already loaded.
        if (!QFileInfo(path).isFile())
            return false;
        // A second successful load replaces the character, destroying the one an earlier
        // character() call returned.
        m_character = std::make_unique<StandInCharacter>();
        return true;
    }
    // Null before the first successful load and after unload; the name is not compared.
    AgentCharacter* character(const QString&) override { return m_character.get(); }
    void unload(const QString&) override { m_character.reset(); }
    bool audioOutputEnabled() const override { return true; }
    bool soundEffectsEnabled() const override { return true; }
    void setPropertySheetVisible(bool) override {}

private:
    std::unique_ptr<StandInCharacter> m_character;
};

class StandInSpeechControl : public SpeechControl
{
public:
    // With zero engines, engineName and engineLanguageId give empty values for any index, and
    // currentEngine still reads 0.
    int engineCount() const override { return 0; }
    QString engineName(int) const override { return {}; }
    int engineLanguageId(int) const override { return 0; }
    void selectEngine(int) override {}
    void setCurrentEngine(int) override {}
    int currentEngine() const override { return 0; }
    void setSpeed(int) override {}
    void setPitch(int) override {}
    void setOutputWaveFile(const QString&) override {}
    void reset() override {}
    void speak(const QString&) override {}
};
