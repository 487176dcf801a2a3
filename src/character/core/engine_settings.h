#pragma once

#include <QString>

// The user's settings of the character engine, kept in its own file ("CharacterEngine"
// group of Lexorama/CharacterEngine.ini), apart from the program's own options.
struct EngineSettings {
    bool speechOutput = true;
    bool soundEffects = true;
    QString balloonFont;     // empty: the character's own font
    int balloonFontSize = 0; // points; 0: the character's own size

    static EngineSettings load();
    void save() const;
    bool operator==(const EngineSettings&) const = default;
};
