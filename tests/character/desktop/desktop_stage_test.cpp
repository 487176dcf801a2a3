/*
 * Drives DesktopStage with the Genie fixture. It checks frame drawing with and without a mouth
 * overlay, the balloon's look taken from the character's balloon info, and the balloon's placement
 * above or below the character. It also checks that stored balloon font heights of any size become
 * a usable pixel size. Each test builds its own stage from a freshly loaded character.
 */
#include "character/desktop/desktop_stage.h"

#include "common/test_support.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Loads the fixture and drops the error text; callers only check that the pointer is set.
std::unique_ptr<acs::Character> genie()
{
    std::string error;
    return acs::readCharacterFile(LEXORAMA_FIXTURES_DIR "/acs/Genie.acs", &error);
}

}  // namespace

TEST(DesktopStage, DrawsFramesWithTheirMouthsAndShape)
{
    const auto model = genie();
    ASSERT_TRUE(model);
    DesktopStage stage(*model);
    const acs::Animation* rest = model->findAnimation("RestPose");
    ASSERT_TRUE(rest);

    // The sequence is plain, open mouth, then plain again. The third image must equal the first,
    // so drawing the mouth variant must not disturb the frame kept for the plain one.
    stage.showFrame(*rest, 0, std::nullopt);
    const QImage plain = stage.window().frameImage();
    stage.showFrame(*rest, 0, Mouth::Wide4);
    const QImage open = stage.window().frameImage();
    stage.showFrame(*rest, 0, std::nullopt);

    EXPECT_EQ(plain.size(), QSize(128, 128));
    EXPECT_NE(plain, open) << "the open mouth must show";
    EXPECT_EQ(stage.window().frameImage(), plain) << "the cached frame comes back unchanged";
    // A corner pixel is transparent, while the window mask covers a point inside the figure at
    // (64, 40).
    EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 0);
    EXPECT_TRUE(stage.window().mask().contains(QPoint(64, 40)));
}

TEST(DesktopStage, BalloonInTheCharactersLookAboveOrBelowTheCharacter)
{
    const auto model = genie();
    ASSERT_TRUE(model);
    DesktopStage stage(*model);
    const acs::BalloonInfo& info = *model->info.balloon;
    BalloonWindow& balloon = stage.balloon();
    EXPECT_EQ(balloon.look().background, QColor(info.backgroundColor.red, info.backgroundColor.green,
                                                info.backgroundColor.blue));
    // The stored height is negated into a pixel size: a stored -13 gives 13 pixels.
    EXPECT_EQ(balloon.look().font.pixelSize(), -info.fontHeight);

    // The character is made visible and placed first. With it at (300, 300), the balloon's bottom
    // must sit at or above y = 300.
    stage.setCharacterVisible(true);
    stage.moveCharacter(300, 300);
    BalloonText::View view;
    view.page = 0;
    view.pageLines = {"Hello, I am the genie", "of the lamp"};
    view.shownLines = {"Hello,"};
    stage.showBalloon(view);
    EXPECT_TRUE(balloon.isVisible());
    EXPECT_EQ(balloon.shownLines(), QStringList{"Hello,"});
    EXPECT_LE(balloon.frameGeometry().bottom(), 300) << "above the character";

    // The balloon is sized from pageLines, so revealing more words of the same page leaves its
    // size unchanged.
    const QSize pageSize = balloon.size();
    view.shownLines = {"Hello, I am the genie", "of"};
    stage.showBalloon(view);
    EXPECT_EQ(balloon.size(), pageSize) << "sized for the page, not word by word";

    // With the character at the top of the available area there is no room above. The balloon must
    // drop at least 100 pixels below the top edge.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    stage.moveCharacter(screen.left() + 10, screen.top());
    EXPECT_GE(balloon.frameGeometry().top(), screen.top() + 100) << "no room above: below it";

    // An explicit font replaces the one from the file and is kept as a point size.
    stage.setBalloonFont("DejaVu Serif", 14);
    EXPECT_EQ(balloon.look().font.family(), "DejaVu Serif");
    EXPECT_EQ(balloon.look().font.pointSize(), 14);

    // Hiding the character hides its balloon with it.
    stage.setCharacterVisible(false);
    EXPECT_FALSE(balloon.isVisible());
}

TEST(DesktopStage, BalloonFontHeightOfAnyStoredValueStaysUsable)
{
    // The file may hold any 32-bit height, the most negative one included.
    auto model = genie();
    ASSERT_TRUE(model);
    struct Case {
        std::int32_t stored;
        int pixels;
    };
    // Heights of -13 and 16 keep their magnitude, while the three out-of-range values all come out
    // as 200 pixels. INT32_MIN is among them, and its negation does not fit in 32 bits.
    for (const Case& c : {Case{-13, 13}, Case{16, 16}, Case{INT32_MIN, 200}, Case{INT32_MAX, 200}, Case{-100000, 200}}) {
        SCOPED_TRACE(c.stored);
        // The model is not const, so each case rewrites the stored height before a fresh stage
        // reads it.
        model->info.balloon->fontHeight = c.stored;
        DesktopStage stage(*model);
        EXPECT_EQ(stage.balloon().look().font.pixelSize(), c.pixels);
    }
}
