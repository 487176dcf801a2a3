#pragma once

// The speed and pitch numbers of the engine window, which every speech control accepts: the
// natural value is what a voice does untouched, and the ends are the sliders' limits.
struct SpeechRange {
    int min;
    int max;
    int natural;
};

inline constexpr SpeechRange kSpeedRange{30, 510, 170};
inline constexpr SpeechRange kPitchRange{84, 338, 169};
