#pragma once

// The lazily decoded image and sound store behind a Character. Internal to the library.

#include "character/acs/acs_file.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace acs::detail {

struct Locator {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct ImageSlot {
    Locator locator;     // in the file; unused when added in memory
    bool decoded = false;  // image/region/error hold the outcome
    std::unique_ptr<Image> image;
    std::unique_ptr<Region> region;
    std::string error;
};

struct SoundSlot {
    Locator locator;
    std::unique_ptr<std::vector<std::uint8_t>> wav;
    bool pcmTried = false;
    std::unique_ptr<Pcm> pcm;
    std::string error;
};

class Store {
public:
    // The file the slots point into; empty for a character built in memory.
    std::vector<std::uint8_t> file;
    std::vector<ImageSlot> images;
    std::vector<SoundSlot> sounds;
    // Image bytes decoded so far: locators may share one body, so a small file could
    // otherwise make every image decode to the same large picture.
    std::size_t decodedBytes = 0;
    // Guards the lazy decoding; decoded objects never move once made.
    std::mutex mutex;
};

// Decodes an image body (pixels and stored region). False with a reason on damage.
bool decodeImageBody(std::span<const std::uint8_t> body, Image* image, Region* region, std::string* error);

}  // namespace acs::detail
