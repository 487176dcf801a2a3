#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Where the speech being heard is: the text given to speak() and the start of the last word
// heard, in that text as shown (speech tags left out).
struct SpeechPosition {
    QString text;
    int shownPosition = 0;
};

// One loaded character: every request returns at once and the character carries
// its requests out one after another, in the order given.
class AgentCharacter
{
public:
    virtual ~AgentCharacter() = default;

    // Text may begin with speech tags (\vol=..\ \pit=..\ \spd=..\) and hold "|" alternatives.
    // An empty text with a wave file as url plays that file as the character's speech.
    virtual void speak(const QString& text, const QString& url = {}) = 0;
    virtual void play(const QString& animation) = 0;
    virtual void stop() = 0;
    // Holds the speech being heard where it is (sound, mouth, balloon); false, and nothing
    // changes, when nothing is being said. resume() goes on from the same sound.
    virtual bool pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
    // Nothing when no speech is under way.
    virtual std::optional<SpeechPosition> speechPosition() const = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void show(bool fast = false) = 0;
    virtual void hide(bool fast = false) = 0;

    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual void setLeft(int x) = 0;
    virtual void setTop(int y) = 0;
    virtual QString name() const = 0;
    virtual void setLanguageId(std::uint32_t langId) = 0;
    virtual void setSoundEffectsOn(bool on) = 0;
    virtual std::uint32_t balloonStyle() const = 0;
    virtual void setBalloonStyle(std::uint32_t style) = 0;
    virtual QStringList animationNames() const = 0;
    virtual void removeAllCommands() = 0;
    virtual void addCommand(const QString& name, const QString& caption) = 0;
};

// The character component: loads characters under an identifier and reports the
// user's dealings with them (pop-up menu, settings window, dragging).
class AgentControl : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // False, with a reason for developers, when the file is missing or no character file.
    virtual bool load(const QString& id, const QString& path, QString* error = nullptr) = 0;
    // Null when no character is loaded under that identifier.
    virtual AgentCharacter* character(const QString& id) = 0;
    virtual void unload(const QString& id) = 0;

    virtual bool audioOutputEnabled() const = 0;
    virtual bool soundEffectsEnabled() const = 0;
    virtual void setPropertySheetVisible(bool visible) = 0;

signals:
    void command(const QString& name);
    void agentPropertyChange();
    void dragComplete(const QString& characterId, int button, int shift, int x, int y);
    // A word of `text`, as given to speak(), is being heard: its place in that text, tags
    // inside the word included; within the chosen piece of a text of "|" alternatives.
    void wordSpoken(const QString& characterId, const QString& text, int position, int length);
    // The speech of `text` ended, done or stopped.
    void speechEnded(const QString& characterId, const QString& text);
};
