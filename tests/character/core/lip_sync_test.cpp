/*
 * Checks that mouthForPhoneme maps phoneme names from two naming schemes to Mouth shapes, with
 * silence, an empty name and lip-closing consonants giving Closed. It also checks that
 * mouthForLevel maps loudness from 0 to 1 onto shapes that never narrow as the level rises.
 */
#include "character/core/lip_sync.h"
#include "common/test_support.h"

#include <gtest/gtest.h>

TEST(LipSync, PhonemesMapToMouthShapes)
{
    struct Case { const char* phoneme; Mouth mouth; };
    const Case cases[] = {
        // espeak-ng mnemonics
        {"_", Mouth::Closed}, {"_:", Mouth::Closed}, {"", Mouth::Closed},
        {"p", Mouth::Closed}, {"b", Mouth::Closed}, {"m", Mouth::Closed},
        {"a", Mouth::Wide4}, {"A:", Mouth::Wide4}, {"aI", Mouth::Wide4}, {"'a:", Mouth::Wide4},
        {"E", Mouth::Wide3}, {"e", Mouth::Wide2}, {"@", Mouth::Wide2}, {"i:", Mouth::Wide1},
        {"o:", Mouth::Medium}, {"O", Mouth::Medium}, {"u:", Mouth::Narrow}, {"U", Mouth::Narrow},
        {"f", Mouth::Narrow}, {"v", Mouth::Narrow}, {"w", Mouth::Narrow},
        {"tS", Mouth::Medium}, {"dZ", Mouth::Medium}, {"S", Mouth::Medium},
        {"t", Mouth::Wide1}, {"s", Mouth::Wide1}, {"n", Mouth::Wide1},
        // flite / CMU names
        {"pau", Mouth::Closed}, {"aa", Mouth::Wide4}, {"iy", Mouth::Wide1}, {"uw", Mouth::Narrow},
        {"ow", Mouth::Medium}, {"sh", Mouth::Medium}, {"eh", Mouth::Wide2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phoneme);
        EXPECT_EQ(mouthForPhoneme(c.phoneme), c.mouth);
    }
}

TEST(LipSync, LoudnessOpensTheMouthFurther)
{
    EXPECT_EQ(mouthForLevel(0.0f), Mouth::Closed);
    EXPECT_EQ(mouthForLevel(1.0f), Mouth::Wide4);
    // A level below zero gives Closed, the same as silence.
    EXPECT_EQ(mouthForLevel(-1.0f), Mouth::Closed);
    // Rising loudness never closes the mouth again.
    const Mouth order[] = {Mouth::Closed, Mouth::Narrow, Mouth::Medium, Mouth::Wide1,
                           Mouth::Wide2, Mouth::Wide3, Mouth::Wide4};
    // rank holds the previous level's position in order, so each step must reach at least that
    // far.
    int rank = 0;
    for (float level = 0.0f; level <= 1.0f; level += 0.01f) {
        const Mouth m = mouthForLevel(level);
        // r is the shape's index in order; for example Medium gives 2 and Wide4 gives 6.
        int r = int(std::find(std::begin(order), std::end(order), m) - std::begin(order));
        EXPECT_GE(r, rank) << level;
        rank = r;
    }
}
