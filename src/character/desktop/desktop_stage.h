#pragma once

#include "character/core/character_stage.h"
#include "character/desktop/balloon_window.h"
#include "character/desktop/character_window.h"
#include "character/desktop/frame_sound_player.h"

#include <QCache>
#include <QImage>
#include <QRegion>

// The character's stage on the desktop: its shaped window, the word balloon beside it
// and the frame sounds. Rendered frames are cached with their shapes, so an animation
// that loops costs a lookup per frame.
class DesktopStage : public CharacterStage
{
public:
    explicit DesktopStage(const acs::Character& character);

    void showFrame(const acs::Animation& animation, int frame, std::optional<Mouth> mouth) override;
    void setCharacterVisible(bool visible) override;
    void moveCharacter(int x, int y) override;
    void playSound(int soundIndex) override;
    void showBalloon(const BalloonText::View& view) override;
    void hideBalloon() override;

    // The balloon font of the user's settings (empty family or size 0: the character's).
    void setBalloonFont(const QString& family, int pointSize);

    CharacterWindow& window() { return m_window; }
    BalloonWindow& balloon() { return m_balloon; }

private:
    QRect visibleFigure() const;

    struct Rendered {
        QImage image;
        QRegion shape;
    };

    const acs::Character& m_character;
    CharacterWindow m_window;
    BalloonWindow m_balloon;
    FrameSoundPlayer m_sounds;
    QCache<quint64, Rendered> m_cache;
    QFont m_characterFont;
};
