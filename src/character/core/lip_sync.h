#pragma once

#include <QString>

// Mouth shapes of a character's mouth overlays.
enum class Mouth : int {
    Closed = 0,
    Wide1 = 1,  // 1..4: wide open, increasingly
    Wide2 = 2,
    Wide3 = 3,
    Wide4 = 4,
    Medium = 5,
    Narrow = 6,
};

// The mouth for a phoneme the voice reports: an espeak-ng mnemonic ("a:", "aI", "tS",
// stress marks allowed) or a flite/CMU segment name ("aa", "sh", "pau"). Unknown or
// silent phonemes close the mouth.
Mouth mouthForPhoneme(const QString& phoneme);

// The mouth for the loudness (0..1) of a wave file played as speech.
Mouth mouthForLevel(float level);
