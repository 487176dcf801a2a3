#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Merlin's fixed 256-colour palette: ramps per material, so shading quantises
// without dithering, and one magenta entry that no art uses as the transparent index.
class MerlinPalette
{
public:
    static constexpr std::uint8_t kTransparent = 255;
    static constexpr QRgb kOutline = 0xff1c1430;

    MerlinPalette();

    const std::array<QRgb, 256>& colors() const { return m_colors; }
    // Nearest opaque entry (never the transparent one).
    std::uint8_t nearest(QRgb color);

private:
    std::array<QRgb, 256> m_colors {};
    int m_used = 0;
    std::unordered_map<QRgb, std::uint8_t> m_cache;
};

// An indexed frame-sized picture: one palette index per pixel, row-major, top row first.
struct IndexedImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool operator==(const IndexedImage&) const = default;
};

// Hard-edged silhouette: alpha >= 50 % is opaque, a one-pixel dark ring is added
// around it and isolated specks are dropped, so the character has a crisp
// outline on any background.
IndexedImage quantise(const QImage& argb, MerlinPalette& palette, bool outline = true);
QImage toArgb(const IndexedImage& image, const MerlinPalette& palette);
