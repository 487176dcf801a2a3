/*
 * Builds the whole character in memory: header info, palette, tray icon, voice, balloon, localized
 * names, sounds, and then every frame of every planned animation. Each frame that is not blank is
 * drawn, quantised to the shared palette and cropped to its opaque pixels. ImagePool stores each
 * distinct crop in the character only once and returns its index and offset. Speaking frames also
 * get mouth overlays, cut from re-renders of the same pose with each mouth type. Sounds are added
 * before any frame is built because frames refer to them by the index addSound returns.
 */
#include "character_builder.h"

#include "chimes.h"
#include "palette.h"
#include "tray_icon.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// An image index from the pool, plus the top-left corner where that image sits inside the full
// frame.
struct Placed
{
    std::uint32_t image = 0;
    int x = 0;
    int y = 0;
};

// Collects images once per distinct content; an ordered map keeps indexes stable.
class ImagePool
{
public:
    // Holds a reference to the character it adds images to, so the pool must not outlive that
    // character.
    explicit ImagePool(acs::Character& character) : m_character(character) {}

    // Crops to the opaque pixels (at least one pixel) and stores the result.
    Placed add(const IndexedImage& frame)
    {
        // The box starts inverted (left at the width, right at 0), so the first opaque pixel sets
        // all four edges. For example, opaque pixels only in columns 10 to 20 give left 10 and
        // right 21, a width of 11.
        int left = frame.width, top = frame.height, right = 0, bottom = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (frame.at(x, y) != MerlinPalette::kTransparent) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        // A fully transparent frame leaves left at the width, which is not below right = 0. It is
        // stored as a single transparent pixel at (0, 0), so the frame still gets an image.
        if (left >= right) {
            left = top = 0;
            right = bottom = 1;
        }
        return addRect(frame, left, top, right, bottom);
    }

    // Right and bottom are exclusive. The caller must pass a non-empty rectangle that lies inside
    // the frame; the width and height are narrowed to 16 bits.
    Placed addRect(const IndexedImage& frame, int left, int top, int right, int bottom)
    {
        acs::Image image;
        image.width = std::uint16_t(right - left);
        image.height = std::uint16_t(bottom - top);
        image.pixels.reserve(std::size_t(image.width) * image.height);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                image.pixels.push_back(frame.at(x, y));
        // The key holds the dimensions as well as the pixels, because the same pixel sequence can
        // form different shapes, for example 2×3 and 3×2.
        auto key = std::make_pair(std::make_pair(image.width, image.height), image.pixels);
        auto it = m_index.find(key);
        if (it == m_index.end())
            it = m_index.emplace(std::move(key), m_character.addImage(std::move(image))).first;
        // The offset is returned separately, so identical crops at different positions in
        // different frames share one stored image.
        return {it->second, left, top};
    }

private:
    acs::Character& m_character;
    // The key is (width, height) plus the pixel bytes, and the value is the character's image
    // index. Lookups compare whole pixel vectors.
    std::map<std::pair<std::pair<std::uint16_t, std::uint16_t>, std::vector<std::uint8_t>>, std::uint32_t> m_index;
};

// The palette is passed by non-const reference because quantise takes it that way.
IndexedImage render(const Pose& pose, MerlinPalette& palette)
{
    return quantise(drawMerlin(pose), palette);
}

// Seven mouth images cut from the same pose drawn with each mouth, covering every
// pixel where any of them differs; drawn on top of the frame.
std::vector<acs::MouthOverlay> mouthOverlays(const Pose& pose, const IndexedImage& base, MerlinPalette& palette, ImagePool& pool)
{
    // Each mouth type is rendered in full first. All overlays must share one rectangle, and that
    // rectangle is only known once every render has been compared against the base.
    std::vector<IndexedImage> mouths;
    // This is the same inverted-box start as in ImagePool::add, but it grows over every pixel
    // where any mouth render differs from the base frame.
    int left = base.width, top = base.height, right = 0, bottom = 0;
    for (int t = 0; t < acs::kMouthTypeCount; ++t) {
        Pose p = pose;
        p.mouth = t;
        mouths.push_back(render(p, palette));
        for (int y = 0; y < base.height; ++y)
            for (int x = 0; x < base.width; ++x)
                if (mouths.back().at(x, y) != base.at(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
    }
    // No differing pixel means the mouth is hidden in this pose. The empty result makes
    // buildMerlin throw.
    if (left >= right)
        return {};
    // The box grows by one pixel on each side and is clamped to the frame. For example, a
    // difference box of 50..70 in a frame 128 wide becomes 49..71.
    left = std::max(0, left - 1);
    top = std::max(0, top - 1);
    right = std::min(base.width, right + 1);
    bottom = std::min(base.height, bottom + 1);
    std::vector<acs::MouthOverlay> out;
    // Every mouth type is cropped to the same rectangle, so all overlays share one x and y. A crop
    // equal to an earlier one reuses that image through the pool.
    for (int t = 0; t < acs::kMouthTypeCount; ++t) {
        const Placed placed = pool.addRect(mouths[t], left, top, right, bottom);
        acs::MouthOverlay o;
        o.type = acs::MouthType(t);
        // The overlay is drawn over the frame image rather than swapping it out.
        o.replaceTopImage = false;
        o.image = std::uint16_t(placed.image);
        o.x = std::int16_t(placed.x);
        o.y = std::int16_t(placed.y);
        out.push_back(o);
    }
    return out;
}

// Keeps only the red, green and blue channels; the alpha of the palette entry is dropped.
acs::Rgb rgb(QRgb c)
{
    return {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))};
}

} // namespace

acs::Character buildMerlin()
{
    // Everything below fills this one object, which is returned by value.
    acs::Character c;
    MerlinPalette palette;

    acs::CharacterInfo& info = c.info;
    // Our own identity, fixed so that every build writes the same bytes.
    info.id = {0x4d65726c, 0x696e, 0x4c78, {0x80, 0x00, 0x6c, 0x65, 0x78, 0x6f, 0x72, 0x61}};
    info.width = kFrameSize;
    info.height = kFrameSize;
    info.transparentIndex = MerlinPalette::kTransparent;
    info.flags = acs::kFlagStandardAnimationSet;
    // The palette is copied into the header before any frame is drawn, in the order
    // MerlinPalette::colors() gives.
    for (QRgb color : palette.colors())
        info.palette.push_back(rgb(color));

    info.trayIcon = merlinTrayIcon();

    acs::VoiceInfo voice;
    // A kindly old man: a little slower and lower than the usual adult voice
    // (words per minute and base pitch in Hz, as the speech interface counts them).
    voice.speed = 150;
    voice.pitch = 90;
    voice.langId = 0x0409;
    voice.gender = 2;
    voice.age = 70;  // the speech interface's "elderly"
    voice.style = "Friendly";
    info.voice = voice;

    acs::BalloonInfo balloon;
    balloon.lines = 2;
    balloon.charsPerLine = 32;
    balloon.textColor = {0x20, 0x18, 0x38};
    balloon.backgroundColor = {0xff, 0xfa, 0xe6};
    balloon.borderColor = {0x3c, 0x2c, 0x6c};
    balloon.fontName = "DejaVu Sans";
    balloon.fontHeight = -13;
    balloon.fontWeight = 400;
    info.balloon = balloon;

    info.localized = {
        {0x0409, "Merlin", "Lexorama's friendly wizard", "Merlin 1.0, drawn for Lexorama"},
        {0x0407, "Merlin", "Der freundliche Zauberer von Lexorama", "Merlin 1.0, drawn for Lexorama"},
        {0x0C0A, "Merlin", "El mago amable de Lexorama", "Merlin 1.0, drawn for Lexorama"},
        {0x0410, "Merlin", "Il mago gentile di Lexorama", "Merlin 1.0, drawn for Lexorama"},
    };

    // Maps a plan's sound id to the index the character assigned to that sound. Frames look up
    // this table instead of the raw ids.
    std::uint16_t sounds[SoundCount];
    sounds[SoundAppear] = c.addSound(appearChime());
    sounds[SoundVanish] = c.addSound(vanishChime());
    sounds[SoundMagic] = c.addSound(magicSparkle());
    sounds[SoundPop] = c.addSound(softPop());

    // A single pool serves every animation, so identical images are shared across animations as
    // well as within one.
    ImagePool pool(c);
    for (const AnimationPlan& plan : merlinAnimations()) {
        acs::Animation a;
        a.name = plan.name;
        a.transition = plan.transition;
        a.returnAnimation = plan.returnAnimation;
        for (const FramePlan& fs : plan.frames) {
            acs::Frame f;
            f.duration = std::uint16_t(fs.duration);
            // A negative sound id in the plan means the frame plays nothing.
            f.sound = fs.sound >= 0 ? sounds[fs.sound] : acs::kNoSound;
            f.exitBranch = std::int16_t(fs.exit);
            f.branches = fs.branches;
            // Blank frames keep an empty image list but still carry their duration, sound and
            // branches.
            if (!fs.blank) {
                const IndexedImage image = render(fs.pose, palette);
                // The full render is kept in image because mouthOverlays compares its re-renders
                // against this uncropped frame.
                const Placed placed = pool.add(image);
                f.images.push_back({placed.image, std::int16_t(placed.x), std::int16_t(placed.y)});
                if (fs.mouths) {
                    f.overlays = mouthOverlays(fs.pose, image, palette, pool);
                    // a.frames.size() is read before the push below, so it is the zero-based index
                    // of the failing frame.
                    if (f.overlays.empty())
                        throw std::runtime_error("the mouth is hidden in " + plan.name + " frame "
                                                 + std::to_string(a.frames.size()));
                }
            }
            a.frames.push_back(std::move(f));
        }
        c.animations.push_back(std::move(a));
    }
    // States come straight from the plan. Their animation names are not checked against the
    // animations built above.
    c.states = merlinStates();
    return c;
}
