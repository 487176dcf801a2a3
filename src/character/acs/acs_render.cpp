/*
 * Composites one frame into an RGBA canvas of the character's frame size. renderFrame paints the
 * frame's images bottom to top through drawImage. drawImage clips each image to the canvas, skips
 * the transparent index and maps the other indices through the palette.
 */
#include "character/acs/acs_render.h"

namespace acs {

// Precondition: 0 <= x < width and 0 <= y < height. Repacks the stored R, G, B, A bytes with alpha
// in the top byte.
std::uint32_t RgbaImage::pixel(int x, int y) const
{
    const std::uint8_t* p = pixels.data() + (std::size_t(y) * width + x) * 4;
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

namespace {

void drawImage(RgbaImage& canvas, const Image& image, int left, int top, const CharacterInfo& info)
{
    // Clip rectangle in canvas coordinates. For example, left -3 with a 10-wide image on an 8-wide
    // canvas gives x0 0 and x1 7.
    const int x0 = std::max(0, left), x1 = std::min(canvas.width, left + int(image.width));
    const int y0 = std::max(0, top), y1 = std::min(canvas.height, top + int(image.height));
    if (x0 >= x1 || y0 >= y1)
        return;  // also keeps pointer arithmetic off empty buffers
    for (int y = y0; y < y1; ++y) {
        // Image rows are width one-byte indices; starting at column x0 - left skips the clipped
        // left columns.
        const std::uint8_t* src = image.pixels.data() + std::size_t(y - top) * image.width + (x0 - left);
        std::uint8_t* dst = canvas.pixels.data() + (std::size_t(y) * canvas.width + x0) * 4;
        for (int x = x0; x < x1; ++x, ++src, dst += 4) {
            const std::uint8_t index = *src;
            // Transparent pixels leave the canvas untouched, so images drawn earlier show through.
            if (index == info.transparentIndex)
                continue;
            // An index beyond a short palette draws opaque black.
            const Rgb c = index < info.palette.size() ? info.palette[index] : Rgb{};
            dst[0] = c.red;
            dst[1] = c.green;
            dst[2] = c.blue;
            dst[3] = 0xFF;
        }
    }
}

}  // namespace

RgbaImage renderFrame(const Character& character, const Frame& frame, std::optional<MouthType> mouth,
                      bool* complete)
{
    RgbaImage canvas;
    canvas.width = character.info.width;
    canvas.height = character.info.height;
    // Starts all zero, transparent black, as the header's premultiplied rule needs.
    canvas.pixels.assign(std::size_t(canvas.width) * canvas.height * 4, 0);
    bool allDrawn = true;
    // Any index for which character.image() returns null clears allDrawn.
    auto draw = [&](std::uint32_t index, int x, int y) {
        if (const Image* image = character.image(index))
            drawImage(canvas, *image, x, y, character.info);
        else
            allDrawn = false;
    };

    const MouthOverlay* overlay = mouth ? frame.overlay(*mouth) : nullptr;
    // The list is ordered top first: paint from its end.
    for (std::size_t i = frame.images.size(); i-- > 0;) {
        const FrameImage& fi = frame.images[i];
        // Entry 0 is the top image; a replacing overlay is drawn in its place, at the overlay's
        // own position.
        if (i == 0 && overlay && overlay->replaceTopImage)
            draw(overlay->image, overlay->x, overlay->y);
        else
            draw(fi.image, fi.x, fi.y);
    }
    // A non-replacing overlay goes above everything. With no images at all, a replacing overlay is
    // also drawn here, since there was no top image to replace.
    if (overlay && (!overlay->replaceTopImage || frame.images.empty()))
        draw(overlay->image, overlay->x, overlay->y);
    if (complete)
        *complete = allDrawn;
    return canvas;
}

}  // namespace acs
