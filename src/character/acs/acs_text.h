#pragma once

// UTF-16 <-> UTF-8 for the file's strings. Unpaired surrogates travel as their
// three-byte WTF-8 form, so any stored string converts back unchanged.

#include <string>
#include <string_view>

namespace acs {

std::string utf16ToUtf8(std::u16string_view text);
// Malformed UTF-8 bytes become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace acs
