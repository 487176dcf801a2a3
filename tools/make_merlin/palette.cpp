/*
 * Builds Merlin's fixed palette and turns anti-aliased ARGB frames into hard-edged indexed frames
 * and back. MerlinPalette fills its table once from the material ramps plus a coarse colour cube,
 * and nearest() maps any colour onto the filled entries, caching each answer. quantise()
 * thresholds alpha into a solid mask, removes specks and pinholes, maps the solid pixels to
 * palette indices and can add a one-pixel outline ring. toArgb() reverses the mapping so a
 * quantised frame can be shown or compared.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One material's shading: count entries spread evenly from dark through mid to light.
struct Ramp
{
    QRgb dark;
    QRgb mid;
    QRgb light;
    int count;
};

// Per-channel linear blend with rounding; qRgb makes the result fully opaque whatever the inputs'
// alpha.
QRgb mix(QRgb a, QRgb b, double t)
{
    auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

// Material ramps, darkest first. The order fixes every index, so it must not be shuffled.
const Ramp kRamps[] = {
    {0xff140c24, 0xff1c1430, 0xff2a2040, 4},   // outline
    {0xff303040, 0xff9a9aa8, 0xffffffff, 20},  // beard greys
    {0xff6a3428, 0xffe8a888, 0xfffff0e4, 16},  // skin
    {0xff5a0c18, 0xffd84858, 0xffffc0c0, 16},  // rosy: nose, cheeks, mouth
    {0xff101440, 0xff3050b8, 0xffa8c4ff, 24},  // robe blue
    {0xff200c44, 0xff6a38b0, 0xffd0b0ff, 20},  // hat purple
    {0xff5a3400, 0xffe0a820, 0xfffff4b0, 16},  // gold
    {0xff301808, 0xff8c5428, 0xffdcae74, 16},  // wood
    {0xff0c3020, 0xff2c8c58, 0xffa8e8c0, 12},  // book leather
    {0xff8a7048, 0xffeee0b4, 0xfffffaf0, 12},  // parchment
    {0xff003450, 0xff30c0f0, 0xffe0ffff, 16},  // magic cyan
    {0xff6a1038, 0xffe07098, 0xffffd0dc, 10},  // tongue pink
};

} // namespace

// Ramp entries come first in kRamps order, then cube colours, then black padding, with magenta
// alone at kTransparent.
MerlinPalette::MerlinPalette()
{
    int i = 0;
    for (const Ramp& r : kRamps) {
        for (int k = 0; k < r.count; ++k) {
            // For a ramp of 4, t is 0, 1/3, 2/3 and 1, giving dark, mix(dark, mid, 2/3), mix(mid,
            // light, 1/3) and light.
            const double t = r.count == 1 ? 0.5 : double(k) / (r.count - 1);
            m_colors[i++] = t < 0.5 ? mix(r.dark, r.mid, t * 2) : mix(r.mid, r.light, (t - 0.5) * 2);
        }
    }
    // Fill the rest with a coarse cube so blends between materials find a near colour.
    for (int r = 0; r < 4 && i < kTransparent; ++r)
        for (int g = 0; g < 4 && i < kTransparent; ++g)
            for (int b = 0; b < 4 && i < kTransparent; ++b) {
                // Steps of 85 give channel values 0, 85, 170 and 255.
                const QRgb c = qRgb(r * 85, g * 85, b * 85);
                if (c != qRgb(255, 0, 255))
                    m_colors[i++] = c;
            }
    // The ramps fill 182 entries and the cube adds 63, so m_used is 245 and entries 245 to 254 are
    // black padding that nearest() never picks.
    m_used = i;
    for (; i < kTransparent; ++i)
        m_colors[i] = qRgb(0, 0, 0);
    m_colors[kTransparent] = qRgb(255, 0, 255);
}

std::uint8_t MerlinPalette::nearest(QRgb color)
{
    // Alpha is forced opaque, so colours that differ only in alpha share one cache entry.
    color |= 0xff000000;
    if (auto it = m_cache.find(color); it != m_cache.end())
        return it->second;
    // "Redmean" weighted distance: cheap and close enough to perception for ramps.
    int best = 0;
    long bestDist = std::numeric_limits<long>::max();
    // Only the filled entries are searched, so padding and the transparent index are never
    // returned; on a tie the earlier index wins.
    for (int i = 0; i < m_used; ++i) {
        const QRgb p = m_colors[i];
        const long rm = (qRed(color) + qRed(p)) / 2;
        const long dr = qRed(color) - qRed(p), dg = qGreen(color) - qGreen(p), db = qBlue(color) - qBlue(p);
        const long d = ((512 + rm) * dr * dr >> 8) + 4 * dg * dg + ((767 - rm) * db * db >> 8);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    m_cache.emplace(color, std::uint8_t(best));
    return std::uint8_t(best);
}

IndexedImage quantise(const QImage& source, MerlinPalette& palette, bool outline)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    // A pixel counts as solid only if its alpha is at least 128 and it is not on the frame's
    // outermost rows or columns.
    std::vector<std::uint8_t> solid(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            // The frame's border row stays clear so that the outline ring always closes.
            solid[std::size_t(y) * w + x] = qAlpha(line[x]) >= 128 && x > 0 && y > 0 && x < w - 1 && y < h - 1;
    }
    auto isSolid = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && solid[std::size_t(y) * w + x]; };
    // Drop specks with no solid 4-neighbour, fill pinholes surrounded on all four sides.
    std::vector<std::uint8_t> cleaned = solid;
    // Neighbours are read from the unchanged mask and written to a copy, so the result does not
    // depend on scan order.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int n = isSolid(x - 1, y) + isSolid(x + 1, y) + isSolid(x, y - 1) + isSolid(x, y + 1);
            if (solid[std::size_t(y) * w + x] && n == 0)
                cleaned[std::size_t(y) * w + x] = 0;
            else if (!solid[std::size_t(y) * w + x] && n == 4)
                cleaned[std::size_t(y) * w + x] = 1;
        }
    solid = cleaned;

    IndexedImage out {w, h, std::vector<std::uint8_t>(std::size_t(w) * h, MerlinPalette::kTransparent)};
    // Looked up once because every outline pixel gets the same index.
    const std::uint8_t ring = palette.nearest(MerlinPalette::kOutline);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            std::uint8_t& px = out.pixels[std::size_t(y) * w + x];
            if (isSolid(x, y)) {
                const QRgb c = line[x];
                const int a = std::max(1, qAlpha(c));
                // Un-premultiply against a dark rim so soft edges darken instead of paling.
                const QRgb rim = MerlinPalette::kOutline;
                // Alpha 192 gives t of about 0.753, so red 200 over the rim's red 28 becomes
                // int(150.6 + 6.9), which is 157.
                const double t = a / 255.0;
                px = palette.nearest(qRgb(int(qRed(c) * t + qRed(rim) * (1 - t)),
                                          int(qGreen(c) * t + qGreen(rim) * (1 - t)),
                                          int(qBlue(c) * t + qBlue(rim) * (1 - t))));
            } else if (outline && (isSolid(x - 1, y) || isSolid(x + 1, y) || isSolid(x, y - 1) || isSolid(x, y + 1))) {
                // Only clear pixels touching a solid one sideways or vertically become outline;
                // all other clear pixels keep kTransparent.
                px = ring;
            }
        }
    }
    return out;
}

// The transparent index is left as the fill, so those pixels come out with zero alpha.
QImage toArgb(const IndexedImage& image, const MerlinPalette& palette)
{
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t i = image.at(x, y);
            if (i != MerlinPalette::kTransparent)
                out.setPixel(x, y, palette.colors()[i]);
        }
    return out;
}
