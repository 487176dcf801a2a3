/*
 * Reads and writes the little-endian integers, length-prefixed UTF-16 strings and GUIDs that make
 * up the character file. ByteReader walks a borrowed byte span with a cursor and a sticky ok flag.
 * Once any read overruns, every later read returns zeros or an empty result and ok() stays false.
 * ByteWriter appends the same encodings to a caller-owned vector, and patchU32 fills in a size or
 * offset first written as a placeholder, once the data after it is known.
 */
#pragma once

// Bounds-checked little-endian reading and plain writing of the file's building
// blocks. A read past the end returns zeros and marks the reader failed, so parsing
// code checks ok() once per structure instead of after every field.

#include "character/acs/acs_file.h"
#include "character/acs/acs_text.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace acs::detail {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool ok() const { return m_ok; }
    std::size_t pos() const { return m_pos; }
    // Zero after a failure, so a caller that sizes an allocation from it gets nothing to allocate.
    std::size_t remaining() const { return m_ok ? m_data.size() - m_pos : 0; }
    void fail() { m_ok = false; }

    // True when n more bytes are there; otherwise marks the reader failed.
    bool need(std::size_t n)
    {
        // m_pos never exceeds the span size, so the subtraction cannot wrap; a failed reader stays
        // failed, even for n = 0.
        if (!m_ok || n > m_data.size() - m_pos)
            m_ok = false;
        return m_ok;
    }

    std::uint8_t u8() { return need(1) ? m_data[m_pos++] : 0; }
    std::uint16_t u16()
    {
        if (!need(2))
            return 0;
        const std::uint16_t v = std::uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    std::uint32_t u32()
    {
        if (!need(4))
            return 0;
        const std::uint32_t v = std::uint32_t(m_data[m_pos]) | (std::uint32_t(m_data[m_pos + 1]) << 8) |
                                (std::uint32_t(m_data[m_pos + 2]) << 16) |
                                (std::uint32_t(m_data[m_pos + 3]) << 24);
        m_pos += 4;
        return v;
    }
    // Reinterprets the unsigned bits as two's complement, e.g. 0xFFFF reads as -1.
    std::int16_t s16() { return std::int16_t(u16()); }
    std::int32_t s32() { return std::int32_t(u32()); }

    // Returns a view into the reader's span, not a copy, so it lives only as long as the
    // underlying bytes; empty on overrun.
    std::span<const std::uint8_t> bytes(std::size_t n)
    {
        if (!need(n))
            return {};
        auto s = m_data.subspan(m_pos, n);
        m_pos += n;
        return s;
    }

    // u32 count of UTF-16 units, the units, and a terminator only when count > 0.
    std::string string()
    {
        const std::uint32_t n = u32();
        if (n == 0 || !m_ok)
            return {};
        // Checked before allocating, so a huge count cannot force a large buffer; this covers the
        // units only, and a missing terminator marks the reader failed through the u16 below.
        if (n > (m_data.size() - m_pos) / 2) {
            m_ok = false;
            return {};
        }
        std::u16string units(n, u'\0');
        for (std::uint32_t i = 0; i < n; ++i)
            units[i] = char16_t(u16());
        u16();  // terminator
        return utf16ToUtf8(units);
    }

    // Field order is data1, data2, data3, then the eight data4 bytes, each multi-byte field
    // little-endian.
    Guid guid()
    {
        Guid g;
        g.data1 = u32();
        g.data2 = u16();
        g.data3 = u16();
        for (std::uint8_t& b : g.data4)
            b = u8();
        return g;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

class ByteWriter {
public:
    // Appends to the caller's vector through a reference, so that vector must outlive the writer;
    // pos() is simply its current size.
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    std::size_t pos() const { return m_out.size(); }
    void u8(std::uint8_t v) { m_out.push_back(v); }
    void u16(std::uint16_t v)
    {
        m_out.push_back(std::uint8_t(v));
        m_out.push_back(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_out.push_back(std::uint8_t(v >> (8 * i)));
    }
    void s16(std::int16_t v) { u16(std::uint16_t(v)); }
    void s32(std::int32_t v) { u32(std::uint32_t(v)); }
    void bytes(std::span<const std::uint8_t> b) { m_out.insert(m_out.end(), b.begin(), b.end()); }
    // Mirror of ByteReader::string: an empty string is just a zero count, with no terminator.
    void string(std::string_view utf8)
    {
        const std::u16string units = utf8ToUtf16(utf8);
        u32(std::uint32_t(units.size()));
        if (units.empty())
            return;
        for (char16_t c : units)
            u16(std::uint16_t(c));
        u16(0);
    }
    void guid(const Guid& g)
    {
        u32(g.data1);
        u16(g.data2);
        u16(g.data3);
        for (std::uint8_t b : g.data4)
            u8(b);
    }
    // Overwrites four bytes already written at offset at, e.g. a placeholder written with u32(0)
    // after taking pos(); at + 4 must not exceed pos().
    void patchU32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_out[at + i] = std::uint8_t(v >> (8 * i));
    }

private:
    std::vector<std::uint8_t>& m_out;
};

}  // namespace acs::detail
