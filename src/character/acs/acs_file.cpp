/*
 * Provides the small look-ups of the character model: GUID formatting, mouth overlay lookup by
 * type, localized text fallback, and case-insensitive animation and state search, all linear scans
 * that return pointers into the Character's own vectors.
 */
#include "character/acs/acs_file.h"

#include "character/acs/acs_store.h"

#include <cstdio>

// The model's own small helpers and look-ups; reading lives in acs_reader.cpp, image
// decoding in acs_images.cpp and the lazy image and sound store in acs_store.cpp.

namespace acs {

std::string Guid::toString() const
{
    char buf[40];
    // Upper-case hex; data4's first two bytes form the fourth group and its other six the fifth.
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(data1),
                  unsigned(data2), unsigned(data3), data4[0], data4[1], data4[2], data4[3], data4[4], data4[5],
                  data4[6], data4[7]);
    return buf;
}

const MouthOverlay* Frame::overlay(MouthType type) const
{
    for (const MouthOverlay& o : overlays)
        if (o.type == type)
            return &o;
    return nullptr;
}

// The special members are defined here, where Store is complete, because the unique_ptr needs its
// full type to destroy it.
Character::Character() : m_store(std::make_unique<detail::Store>()) {}
Character::~Character() = default;
Character::Character(Character&&) noexcept = default;
Character& Character::operator=(Character&&) noexcept = default;

const LocalizedInfo* Character::localizedInfo(std::uint16_t langId) const
{
    const auto& list = info.localized;
    for (const LocalizedInfo& l : list)
        if (l.langId == langId)
            return &l;
    // E.g. 0x0C0C matches a 0x040C entry here, since both have primary language 0x0C.
    for (const LocalizedInfo& l : list)
        if (primaryLanguage(l.langId) == primaryLanguage(langId))
            return &l;
    for (const LocalizedInfo& l : list)
        if (primaryLanguage(l.langId) == 0x09)
            return &l;
    return list.empty() ? nullptr : &list.front();
}

const Animation* Character::findAnimation(std::string_view name) const
{
    for (const Animation& a : animations)
        if (namesEqual(a.name, name))
            return &a;
    return nullptr;
}

const State* Character::findState(std::string_view name) const
{
    for (const State& s : states)
        if (namesEqual(s.name, name))
            return &s;
    return nullptr;
}
}  // namespace acs
