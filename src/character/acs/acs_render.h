#pragma once

// Compositing a frame of a Character into a 32-bit image. Used by the runtime, the
// command-line tool and the tests alike.

#include "character/acs/acs_file.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace acs {

// Bytes R, G, B, A per pixel, top-down rows, width * 4 bytes per row. Alpha is 0 or
// 255, and fully transparent pixels are all zero (so it is also valid premultiplied).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint32_t pixel(int x, int y) const;  // 0xAARRGGBB
    bool operator==(const RgbaImage&) const = default;
};

// Draws the frame's images (last entry first, each at its offset, clipped to the
// character's frame size), skipping transparent-index pixels; with a mouth type, that
// overlay replaces the top image or is drawn above all. Images that are missing or
// fail to decode are skipped and make *complete false (when given).
RgbaImage renderFrame(const Character& character, const Frame& frame,
                      std::optional<MouthType> mouth = std::nullopt, bool* complete = nullptr);

}  // namespace acs
