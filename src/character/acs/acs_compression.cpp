/*
 * Encodes and decodes the bit-level LZ77 stream used for image pixels and regions. Both sides
 * begin with one zero byte, then take bits from the low end of each byte upwards. A token is
 * either a 0 bit plus an 8-bit literal, or a 1 bit, a unary offset class choosing 6, 9, 12 or 20
 * offset bits, and a unary-prefixed length. decompress stops as soon as expectedSize bytes exist.
 * compress greedily takes the longest match found at distance 1 or along a hash chain.
 */
#include "character/acs/acs_compression.h"

#include <algorithm>
#include <array>

namespace acs {

namespace {

// Class c covers distances kOffsetBase[c] to kOffsetBase[c] + 2^kOffsetBits[c] - 1; each base
// follows the previous class's range, e.g. 65 = 1 + 64 and 577 = 65 + 512.
constexpr std::array<int, 4> kOffsetBits = {6, 9, 12, 20};
constexpr std::array<std::uint32_t, 4> kOffsetBase = {1, 65, 577, 4673};
// In the 20-bit class this value ends the stream instead of giving a distance.
constexpr std::uint32_t kEndCode = 0xFFFFF;
// Caps the unary length prefix; with 11 extra bits a near match reaches 2 + 2047 + 2047 = 4096
// bytes.
constexpr int kMaxLengthBits = 11;

// Bits come from the lowest bit of each byte upwards; multi-bit numbers arrive least
// significant bit first.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> in) : m_in(in) {}

    bool exhausted() const { return m_exhausted; }

    // Past the last bit it returns 0 and sets the exhausted flag, so callers read a whole field
    // and then check exhausted() once.
    unsigned bit()
    {
        if (m_pos >= m_in.size() * 8) {
            m_exhausted = true;
            return 0;
        }
        const unsigned b = (m_in[m_pos >> 3] >> (m_pos & 7)) & 1;
        ++m_pos;
        return b;
    }

    std::uint32_t bits(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(bit()) << i;
        return v;
    }

    void skip(std::size_t n) { m_pos += n; }

private:
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    bool m_exhausted = false;
};

class BitWriter {
public:
    void bit(unsigned b)
    {
        // m_fill is the next bit position in the last byte; at 0 a fresh zero byte is started.
        if (m_fill == 0)
            m_out.push_back(0);
        if (b)
            m_out.back() |= std::uint8_t(1u << m_fill);
        m_fill = (m_fill + 1) & 7;
    }
    void bits(std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bit((v >> i) & 1);
    }
    // Pads the last byte with 1 bits, then adds six 0xFF bytes; read as a token, these ones give a
    // 1 bit, three class bits and twenty 1 bits, which is the end code decompress stops at.
    std::vector<std::uint8_t> finish()
    {
        while (m_fill != 0)
            bit(1);
        m_out.insert(m_out.end(), 6, 0xFF);
        return std::move(m_out);
    }

private:
    // The leading zero byte that decompress requires.
    std::vector<std::uint8_t> m_out{0x00};
    int m_fill = 0;
};

}  // namespace

bool decompress(std::span<const std::uint8_t> in, std::size_t expectedSize,
                std::vector<std::uint8_t>* out, std::string* error)
{
    auto fail = [error](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    out->clear();
    if (in.empty() || in[0] != 0)
        return fail("compressed data does not start with a zero byte");
    // No token yields more than 4,097 bytes per 31 bits (a near copy of 4,096 takes 31
    // bits, a far one of 4,097 takes 47): a size the input cannot produce is refused
    // before allocating anything.
    if (expectedSize / 4097 > (in.size() * 8) / 31 + 1)
        return fail("compressed data too short for its size");
    // The check above bounds this reservation: e.g. 10 input bytes give 80 / 31 + 1 = 3, so an
    // expectedSize up to 16,387 passes and 16,388 is refused.
    out->reserve(expectedSize);

    BitReader r(in);
    // Skips the leading zero byte checked above.
    r.skip(8);
    while (out->size() < expectedSize) {
        if (r.bit() == 0) {
            const std::uint8_t literal = std::uint8_t(r.bits(8));
            // Running out inside a literal stops decoding; the size check after the loop reports
            // it.
            if (r.exhausted())
                break;
            out->push_back(literal);
            continue;
        }
        int cls = 0;
        // Up to three more 1 bits raise the class: 10 is class 0, 110 class 1, 1110 class 2, and
        // 1111 class 3, which has no closing 0.
        while (cls < 3 && r.bit() == 1)
            ++cls;
        const std::uint32_t value = r.bits(kOffsetBits[cls]);
        if (r.exhausted())
            break;
        if (cls == 3 && value == kEndCode)
            break;
        // E.g. class 1 with value 35 gives distance 100.
        const std::size_t distance = value + kOffsetBase[cls];
        int k = 0;
        while (r.bit() == 1) {
            if (++k > kMaxLengthBits)
                return fail("compressed data has an invalid length");
        }
        // The k-bit value is added to 2^k - 1 above the minimum of 2 (3 for class 3): k = 2 with
        // bits 3 gives 2 + 3 + 3 = 8, and k = 0 gives the minimum.
        const std::size_t length = (cls == 3 ? 3 : 2) + ((std::size_t(1) << k) - 1) + r.bits(k);
        if (r.exhausted())
            break;
        if (distance > out->size())
            return fail("compressed data refers before its start");
        // A match running past expectedSize is cut short rather than refused, so out never grows
        // beyond expectedSize.
        const std::size_t n = std::min(length, expectedSize - out->size());
        std::size_t from = out->size() - distance;
        // Byte by byte: the source may overlap what is being written.
        for (std::size_t i = 0; i < n; ++i)
            out->push_back((*out)[from++]);
    }
    // Reached only when the loop broke early: exhaustion means the input ran out, otherwise the
    // end code came first.
    if (out->size() < expectedSize)
        return fail(r.exhausted() ? "compressed data ends early" : "compressed data ends before its size");
    return true;
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data)
{
    constexpr int kMaxChain = 48;
    // The largest distance whose class-3 value, dist - 4673, stays one below the end code.
    constexpr std::size_t kMaxDistance = kOffsetBase[3] + kEndCode - 1;
    const std::size_t n = data.size();
    // A table about the input's size: regions and small images are compressed often.
    int hashBits = 8;
    // E.g. n = 1000 stops at 10 bits (1024 buckets); inputs above 16,384 bytes all use 15 bits.
    while (hashBits < 15 && (std::size_t(1) << hashBits) < n)
        ++hashBits;
    // head keeps the latest position for each three-byte hash, and prev links each position to the
    // earlier one with the same hash, so chains run newest first.
    std::vector<std::int32_t> head(std::size_t(1) << hashBits, -1);
    std::vector<std::int32_t> prev(n, -1);
    auto hashAt = [&](std::size_t i) {
        const std::uint32_t v = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16);
        return (v * 2654435761u) >> (32 - hashBits);
    };
    auto insert = [&](std::size_t i) {
        if (i + 2 < n) {
            const auto h = hashAt(i);
            prev[i] = head[h];
            head[h] = std::int32_t(i);
        }
    };
    auto matchLength = [&](std::size_t pos, std::size_t from, std::size_t limit) {
        std::size_t len = 0;
        // Hash buckets can collide, so the bytes themselves are compared; a match may overlap the
        // current position, as the decoder's byte-by-byte copy allows.
        while (len < limit && data[from + len] == data[pos + len])
            ++len;
        return len;
    };

    BitWriter w;
    std::size_t pos = 0;
    while (pos < n) {
        std::size_t bestLen = 0, bestDist = 0;
        auto consider = [&](std::size_t from) {
            const std::size_t dist = pos - from;
            if (dist == 0 || dist > kMaxDistance)
                return;
            const bool far = dist >= kOffsetBase[3];
            // Lengths stop where the decoder's length code ends: 4096 for near matches, 4097 for
            // far ones.
            const std::size_t limit = std::min<std::size_t>(n - pos, far ? 4097 : 4096);
            const std::size_t len = matchLength(pos, from, limit);
            // A far match needs at least 3 bytes because its length code starts at 3.
            if (len < (far ? 3u : 2u))
                return;
            // On equal length the closer match wins, which may need a smaller class.
            if (len > bestLen || (len == bestLen && dist < bestDist))
                bestLen = len, bestDist = dist;
        };
        // Distance 1 is tried outside the hash chain, so runs of a single byte are always found.
        if (pos >= 1)
            consider(pos - 1);
        if (pos + 2 < n) {
            std::int32_t cand = head[hashAt(pos)];
            for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain, cand = prev[cand]) {
                // Chains run newest first, so once one candidate is too far, every later one is
                // too.
                if (pos - std::size_t(cand) > kMaxDistance)
                    break;
                consider(std::size_t(cand));
            }
        }
        if (bestLen == 0) {
            w.bit(0);
            w.bits(data[pos], 8);
            insert(pos);
            ++pos;
            continue;
        }
        int cls = 0;
        // Picks the smallest class whose range holds the distance: e.g. 100 is class 1, written as
        // 35 in 9 bits.
        while (cls < 3 && bestDist >= kOffsetBase[cls + 1])
            ++cls;
        w.bit(1);
        for (int i = 0; i < cls; ++i)
            w.bit(1);
        if (cls < 3)
            w.bit(0);
        w.bits(std::uint32_t(bestDist - kOffsetBase[cls]), kOffsetBits[cls]);
        // Inverts the decoder's length formula: e.g. a near length of 8 gives m = 7 and k = 2,
        // then 7 - 4 = 3 written in two bits.
        const std::size_t m = bestLen - (cls == 3 ? 3 : 2) + 1;
        int k = 0;
        while ((std::size_t(2) << k) <= m)
            ++k;
        for (int i = 0; i < k; ++i)
            w.bit(1);
        w.bit(0);
        w.bits(std::uint32_t(m - (std::size_t(1) << k)), k);
        // Every covered position enters the chains, so later matches can start inside this one.
        for (std::size_t i = 0; i < bestLen; ++i)
            insert(pos + i);
        pos += bestLen;
    }
    return w.finish();
}

}  // namespace acs
