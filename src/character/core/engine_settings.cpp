/*
 * Reads and writes EngineSettings in a per-user INI file through QSettings; load gives the
 * struct's defaults for any key not yet stored.
 */
#include "character/core/engine_settings.h"

#include <QSettings>

EngineSettings EngineSettings::load()
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lexorama"),
                    QStringLiteral("CharacterEngine"));
    store.beginGroup(QStringLiteral("CharacterEngine"));
    EngineSettings s;
    s.speechOutput = store.value(QStringLiteral("SpeechOutput"), true).toBool();
    s.soundEffects = store.value(QStringLiteral("SoundEffects"), true).toBool();
    s.balloonFont = store.value(QStringLiteral("BalloonFont")).toString();
    // Out-of-range sizes are clamped: 200 reads as 72 and -5 as 0, which means the character's own
    // size.
    s.balloonFontSize = qBound(0, store.value(QStringLiteral("BalloonFontSize"), 0).toInt(), 72);
    return s;
}

void EngineSettings::save() const
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lexorama"),
                    QStringLiteral("CharacterEngine"));
    store.beginGroup(QStringLiteral("CharacterEngine"));
    store.setValue(QStringLiteral("SpeechOutput"), speechOutput);
    store.setValue(QStringLiteral("SoundEffects"), soundEffects);
    store.setValue(QStringLiteral("BalloonFont"), balloonFont);
    // QSettings writes the values to the file when store is destroyed at the end of save.
    store.setValue(QStringLiteral("BalloonFontSize"), balloonFontSize);
}
