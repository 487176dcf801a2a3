#include "character/desktop/desktop_stage.h"

#include "character/acs/acs_render.h"

#include <QBitmap>
#include <algorithm>
#include <cstdlib>

namespace {

// Rendered frames kept, counted in KiB: a 128 x 128 frame is 64 KiB.
constexpr int kCacheKiB = 24 * 1024;
// The file may hold any font height; larger than this no balloon fits on a screen.
constexpr std::int64_t kMaxFontPixels = 200;

QColor toColor(const acs::Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

DesktopStage::DesktopStage(const acs::Character& character)
    : m_character(character),
      m_window(QSize(qMax<int>(1, character.info.width), qMax<int>(1, character.info.height))),
      m_sounds(character),
      m_cache(kCacheKiB)
{
    const acs::BalloonInfo info = character.info.balloon.value_or(acs::BalloonInfo{});
    m_characterFont = QFont(QString::fromStdString(info.fontName));
    // LOGFONT height: negative is the character height, positive the cell height; both in pixels.
    if (const std::int64_t height = std::abs(std::int64_t(info.fontHeight)); height > 0)
        m_characterFont.setPixelSize(int(std::min(height, kMaxFontPixels)));
    m_characterFont.setWeight(QFont::Weight(qBound(100, int(info.fontWeight), 900)));
    m_characterFont.setItalic(info.italic);

    BalloonWindow::Look look;
    look.font = m_characterFont;
    look.text = toColor(info.textColor);
    look.background = toColor(info.backgroundColor);
    look.border = toColor(info.borderColor);
    m_balloon.setLook(look);

    // The balloon goes along when the user drags the character.
    QObject::connect(&m_window, &CharacterWindow::dragged, &m_balloon, [this] {
        if (m_balloon.isVisible())
            m_balloon.placeBeside(visibleFigure());
    });
}

void DesktopStage::setBalloonFont(const QString& family, int pointSize)
{
    BalloonWindow::Look look = m_balloon.look();
    look.font = m_characterFont;
    if (!family.isEmpty())
        look.font.setFamily(family);
    if (pointSize > 0)
        look.font.setPointSize(pointSize);
    m_balloon.setLook(look);
}

void DesktopStage::showFrame(const acs::Animation& animation, int frame, std::optional<Mouth> mouth)
{
    const acs::Frame& f = animation.frames[std::size_t(frame)];
    const quint64 key = quint64(quintptr(&f)) * 8 + quint64(mouth ? int(*mouth) + 1 : 0);
    Rendered* rendered = m_cache.object(key);
    if (!rendered) {
        std::optional<acs::MouthType> mouthType;
        if (mouth && f.overlay(acs::MouthType(int(*mouth))))
            mouthType = acs::MouthType(int(*mouth));
        const acs::RgbaImage rgba = acs::renderFrame(m_character, f, mouthType);
        auto fresh = std::make_unique<Rendered>();
        fresh->image = QImage(rgba.pixels.data(), rgba.width, rgba.height, rgba.width * 4, QImage::Format_RGBA8888)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        fresh->shape = QRegion(QBitmap::fromImage(fresh->image.createAlphaMask()));
        const int cost = qMax(1, int(fresh->image.sizeInBytes() / 1024));
        rendered = fresh.get();
        if (!m_cache.insert(key, fresh.release(), cost))
            return;  // larger than the whole cache: cannot happen for a real frame size
    }
    m_window.setFrame(rendered->image, rendered->shape);
}

void DesktopStage::setCharacterVisible(bool visible)
{
    m_window.setVisible(visible);
    if (!visible) {
        m_balloon.hide();
        m_sounds.stop();
    }
}

void DesktopStage::moveCharacter(int x, int y)
{
    m_window.move(x, y);
    if (m_balloon.isVisible())
        m_balloon.placeBeside(visibleFigure());
}

void DesktopStage::playSound(int soundIndex)
{
    m_sounds.play(soundIndex);
}

void DesktopStage::showBalloon(const BalloonText::View& view)
{
    m_balloon.setPage(view.pageLines, view.shownLines);
    m_balloon.placeBeside(visibleFigure());
    if (!m_balloon.isVisible() && m_window.isVisible())
        m_balloon.show();
}

QRect DesktopStage::visibleFigure() const
{
    // The balloon points at the figure, not at the empty part of its frame.
    const QRect frame = m_window.frameGeometry();
    const QRect figure = m_window.mask().boundingRect();
    if (figure.width() < 2 || figure.height() < 2)
        return frame;
    return figure.translated(frame.topLeft());
}

void DesktopStage::hideBalloon()
{
    m_balloon.hide();
}
