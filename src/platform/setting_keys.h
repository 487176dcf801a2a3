#pragma once

#include <QString>

// The keys of the settings store and the one flag value they share. Users' stores hold these
// exact words, so they never change.
namespace setting_keys {

inline const QString kCharacterPath = QStringLiteral("pfad");
inline const QString kProgramDir = QStringLiteral("app_pfad");
inline const QString kLanguageCode = QStringLiteral("jezik");
// Flags: empty when the box is ticked, kSwitchedOff when not.
inline const QString kStandard = QStringLiteral("stand");
inline const QString kBalloon = QStringLiteral("blase");
inline const QString kSpeed = QStringLiteral("Brzina");
inline const QString kPitch = QStringLiteral("ton");
inline const QString kVolume = QStringLiteral("visi");
inline const QString kGreeting = QStringLiteral("poruka");
// The day the daily pages were last opened.
inline const QString kDailyPagesDay = QStringLiteral("browser");

inline const QString kSwitchedOff = QStringLiteral("deaktiv");

} // namespace setting_keys
