/*
 * Tests acs::compress and acs::decompress together. A fixed stream must decode to known bytes and
 * be produced again by the encoder, and varied inputs must survive a round trip. Malformed streams
 * must be refused with an error message, and decoding must stop once the requested size is
 * written. decompress takes the packed bytes, the expected output size, an output vector and an
 * error string, and returns false on failure.
 */
#include "character/acs/acs_compression.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(AcsCompression, DecodesTheReferenceExample)
{
    // The encoder must reproduce exactly these bytes, so its token choices are pinned down, not
    // just the fact that its output decodes.
    const Bytes in = {0x00, 0x14, 0x02, 0xA6, 0x00, 0x02, 0x05, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes expected = {0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x01, 0x02, 0x01, 0x02, 0x01, 0x02};
    Bytes out;
    std::string error;
    ASSERT_TRUE(acs::decompress(in, expected.size(), &out, &error)) << error;
    EXPECT_EQ(out, expected);
    // The encoder finds the same tokens.
    EXPECT_EQ(acs::compress(expected), in);
}

// mt19937 produces the same sequence for a seed on every platform, so failures repeat; range
// narrows the values, for example range 3 gives only 0, 1 and 2.
Bytes randomBytes(std::size_t n, unsigned seed, int range = 256)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b)
        x = std::uint8_t(rng() % range);
    return b;
}

TEST(AcsCompression, RoundTrips)
{
    Bytes farRepeat = randomBytes(6000, 1);
    // The first 3000 bytes are appended after all 6000, so the repeated part starts exactly 6000
    // bytes back.
    farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.begin() + 3000);  // distance 6000
    Bytes longRun(20000, 7);                                                          // lengths past 4,096
    Bytes rows;
    // A 132 x 100 pattern: within a row the value steps every 10 columns, and rows repeat in bands
    // of 7. This gives short runs and matches one row apart, as in image data.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 132; ++x)
            rows.push_back(std::uint8_t((x / 10 + y / 7) % 5));
    struct Case {
        const char* name;
        Bytes data;
    };
    // The empty, one-byte and two-byte cases check the edges where no copy token fits.
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"two bytes", {0, 0}},
        {"run", longRun},
        {"random", randomBytes(50000, 2)},
        {"few symbols", randomBytes(30000, 3, 3)},
        {"image-like rows", rows},
        {"repeat beyond 4,672", farRepeat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes packed = acs::compress(c.data);
        Bytes out;
        std::string error;
        ASSERT_TRUE(acs::decompress(packed, c.data.size(), &out, &error)) << error;
        EXPECT_EQ(out, c.data);
    }
    // 20000 equal bytes packing to under 40 bytes shows long copies are emitted rather than many
    // short ones.
    EXPECT_LT(acs::compress(longRun).size(), 40u);
}

TEST(AcsCompression, RefusesMalformedStreams)
{
    // Built by the encoder so that each mutation below starts from a stream known to decode.
    const Bytes valid = acs::compress(Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3});
    Bytes noLead = valid;
    noLead[0] = 1;
    const Bytes truncated(valid.begin(), valid.begin() + 3);
    // "1 0 000000 0": copy from distance 1 with nothing written yet.
    const Bytes beforeStart = {0x00, 0x01, 0x00};
    // Literal 0, then a copy whose length prefix has twelve 1-bits.
    const Bytes longLength = {0x00, 0x00, 0x02, 0xFE, 0xFF};
    struct Case {
        const char* name;
        Bytes in;
        std::size_t size;
    };
    // "end code before the size" asks for 10 bytes from a stream that holds 9, and the last case
    // asks for 2^30 bytes from the same short stream.
    const Case cases[] = {
        {"empty input", {}, 4},
        {"lead byte not zero", noLead, 9},
        {"truncated", truncated, 9},
        {"end code before the size", valid, 10},
        {"copy before the start", beforeStart, 4},
        {"length prefix too long", longLength, 100},
        {"size far beyond what the input can hold", valid, 1u << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        std::string error;
        EXPECT_FALSE(acs::decompress(c.in, c.size, &out, &error));
        // Every refusal must explain itself, and even a partly written output must never exceed
        // the requested size.
        EXPECT_FALSE(error.empty());
        EXPECT_LE(out.size(), c.size);
    }
}

TEST(AcsCompression, StopsAtTheExpectedSize)
{
    const Bytes data(1000, 9);
    Bytes out;
    std::string error;
    // Asked for 10 bytes of a 1000-byte stream, decoding succeeds and stops there instead of
    // reporting leftover input.
    ASSERT_TRUE(acs::decompress(acs::compress(data), 10, &out, &error)) << error;
    EXPECT_EQ(out, Bytes(10, 9));
}

}  // namespace
