#pragma once

#include <QString>
#include <cstdint>

// The engine's own texts (pop-up and notification-area menus, settings window) in the
// languages of the interface, chosen by a Windows language identifier. Any other
// language gets English.
enum class EngineText {
    MenuShow,
    MenuHide,
    MenuSettings,
    SettingsTitle,
    Output,
    SpeechOutput,
    SoundEffects,
    WordBalloon,
    OwnFont,
    Font,
    Size,
    PointSuffix,
    Close,
};

QString engineText(EngineText text, std::uint32_t languageId);
