#pragma once

// Hands a rendered frame to Qt. Kept apart from the decoder, which stays free of Qt.

#include "character/acs/acs_render.h"

#include <QImage>

namespace acs {

// A deep copy in QImage::Format_RGBA8888 (alpha 0 or 255).
QImage toQImage(const RgbaImage& image);

}  // namespace acs
