#pragma once

// The LZ77-style bit-stream codec of Agent character files (images and regions).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace acs {

// Decodes exactly expectedSize bytes (the decoder stops there). False with a reason
// when the stream is malformed, reaches back before the start or ends too early.
// Never writes more than expectedSize bytes.
bool decompress(std::span<const std::uint8_t> in, std::size_t expectedSize,
                std::vector<std::uint8_t>* out, std::string* error);

// Greedy encoder; the output decodes back to data exactly.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data);

}  // namespace acs
