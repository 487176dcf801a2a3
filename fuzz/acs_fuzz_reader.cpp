// Whole character files: nothing in one may crash, hang, read out of bounds or
// allocate without limit, from reading through rendering to writing it back.

#include "character/acs/acs_file.h"
#include "character/acs/acs_render.h"
#include "character/acs/acs_writer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto c = acs::readCharacter(std::vector<std::uint8_t>(data, data + size), &error);
    if (!c)
        return 0;
    c->localizedInfo(0x0407);
    acs::findReferenceProblems(*c);
    // Bounded work per input keeps the fuzzer fast; the limits only cap iteration.
    constexpr std::size_t kMaxItems = 64;
    std::size_t decodedPixels = 0;
    for (std::size_t i = 0; i < c->imageCount() && i < kMaxItems; ++i)
        if (const acs::Image* image = c->image(i))
            decodedPixels += image->pixels.size();
    for (std::size_t i = 0; i < c->soundCount() && i < kMaxItems; ++i)
        c->soundPcm(i);
    if (std::size_t(c->info.width) * c->info.height <= 256 * 256) {
        std::size_t frames = 0;
        for (const acs::Animation& a : c->animations)
            for (const acs::Frame& f : a.frames)
                if (frames++ < kMaxItems)
                    acs::renderFrame(*c, f, acs::MouthType::Wide1);
    }
    if (c->imageCount() <= kMaxItems && decodedPixels <= (1u << 16)) {
        std::vector<std::uint8_t> out;
        if (acs::writeCharacter(*c, &out, &error) && !acs::readCharacter(std::move(out), &error))
            __builtin_trap();  // what we write must read back
    }
    return 0;
}
