/*
 * Copies a rendered RGBA frame into a new QImage row by row through scanLine, so the QImage's own
 * line stride is respected.
 */
#include "character/acs/acs_qimage.h"

#include <cstring>

namespace acs {

QImage toQImage(const RgbaImage& image)
{
    QImage out(image.width, image.height, QImage::Format_RGBA8888);
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.pixels.data() + y * rowBytes, rowBytes);
    return out;
}

}  // namespace acs
