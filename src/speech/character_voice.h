#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

// The voice of an animated character: speaks text with speech tags anywhere in it (never
// spoken; see speech_tags.h) in the voice of a language, or plays a wave file as speech,
// and reports words, bookmarks and mouth movements in step with the sound actually heard.
class CharacterVoice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Queues nothing: a new call replaces what is being said.
    virtual void speak(const QString& taggedText, std::uint32_t languageId) = 0;
    // False (and nothing is said) when the file cannot be read.
    virtual bool playWave(const QString& path) = 0;
    // Ends speech at once; finished() still follows.
    virtual void stop() = 0;
    // Holds the speech where it is heard, or goes on from there; a new text or stop() ends
    // the pause. Nothing is reported while paused.
    virtual void setPaused(bool paused) = 0;
    // Speech output switched off: texts still pace words and mouth, but silently.
    virtual void setAudible(bool audible) = 0;

signals:
    // position and length in the text as shown (SpeechScript::shown)
    void wordReached(int position, int length);
    // the sound has reached a \Mrk=n\ tag
    void bookmarkReached(int mark);
    // espeak-ng phoneme mnemonic (or flite segment name) now being heard
    void phonemeReached(const QString& phoneme);
    // loudness 0..1 while a wave file plays
    void levelChanged(float level);
    void finished();
};
