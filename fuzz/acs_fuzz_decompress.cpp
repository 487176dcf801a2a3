// The image codec: the first two bytes give the expected size, the rest is the stream.
// Decoding never writes past that size, and whatever decodes re-encodes losslessly.

#include "character/acs/acs_compression.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t expected = data[0] | (data[1] << 8);
    const std::span<const std::uint8_t> stream(data + 2, size - 2);
    std::vector<std::uint8_t> out;
    std::string error;
    if (!acs::decompress(stream, expected, &out, &error)) {
        if (out.size() > expected)
            __builtin_trap();
        return 0;
    }
    std::vector<std::uint8_t> again;
    if (out.size() != expected || !acs::decompress(acs::compress(out), expected, &again, &error) || again != out)
        __builtin_trap();
    return 0;
}
