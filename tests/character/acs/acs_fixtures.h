/*
 * Shared helpers for the character tests. fixture builds a path in the acs folder under the
 * build-defined LEXORAMA_FIXTURES_DIR, and fileBytes reads a whole file as raw bytes, giving an
 * empty vector when it cannot be opened.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace acs::test {

inline std::string fixture(const std::string& name)
{
    return std::string(LEXORAMA_FIXTURES_DIR) + "/acs/" + name;
}

inline std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace acs::test
