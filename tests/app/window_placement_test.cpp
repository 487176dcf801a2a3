#include "app/window_placement.h"

#include <gtest/gtest.h>

// The character stands at its start place; the window opens where it covers nothing of the
// window (at full size, else narrowed or shortened beside it), else nothing of the text box,
// else where the window manager puts it.
TEST(WindowPlacement, AvoidsTheCharacterWhereTheScreenLeavesRoom)
{
    const QRect wide(0, 0, 1280, 1024), small(0, 0, 960, 510);
    const QRect textBox(12, 60, 696, 200);
    const QSize smallest(600, 300);
    const struct {
        const char* what;
        QRect available;
        QSize window;
        QSize smallest;
        QRect character;
        std::optional<QRect> expected;
    } cases[] = {
        {"room beside it: top right", wide, {720, 620}, smallest, {212, 380, 128, 128}, QRect(560, 0, 720, 620)},
        {"character top right: top left", wide, {720, 620}, smallest, {1100, 20, 128, 128}, QRect(0, 0, 720, 620)},
        {"work area below a panel", QRect(0, 32, 1280, 992), {720, 620}, smallest, {212, 380, 128, 128},
         QRect(560, 32, 720, 620)},
        {"window fills the screen: narrowed to the right", small, {960, 510}, smallest, {212, 380, 128, 128},
         QRect(340, 0, 620, 510)},
        {"window larger than the screen: narrowed and on it", small, {1000, 600}, smallest, {212, 380, 128, 128},
         QRect(340, 0, 620, 510)},
        {"no room beside: shortened below", small, {960, 510}, smallest, {400, 80, 128, 128},
         QRect(0, 208, 960, 302)},
        {"no room at all, text box clear", small, {960, 510}, {900, 480}, {212, 380, 128, 128},
         QRect(0, 0, 960, 510)},
        {"character on the text box wherever the window goes", small, {960, 510}, {900, 480},
         {100, 80, 128, 128}, std::nullopt},
        {"no character window", wide, {720, 620}, smallest, QRect(), QRect(0, 0, 720, 620)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(placeWindowBeside(k.available, k.window, k.smallest, textBox, k.character), k.expected);
    }
}
