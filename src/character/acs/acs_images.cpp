/*
 * Turns a stored image body into top-down palette pixels plus a Windows-style region, and builds
 * that region from pixels for images made in memory. decodeImageBody reads the header,
 * decompresses or copies the padded bottom-up rows and flips them. It then reads the region block,
 * raw or compressed, and hands it to parseRegion. Size caps are checked before any allocation
 * driven by values from the file.
 */
#include "character/acs/acs_file.h"

#include "character/acs/acs_bytes.h"
#include "character/acs/acs_compression.h"
#include "character/acs/acs_store.h"

#include <algorithm>

namespace acs {

using detail::ByteReader;

namespace {

// Far beyond any real character (the largest known image is 166 x 166), small enough
// that no file can make us allocate much.
constexpr std::size_t kMaxImageBytes = 16u << 20;
constexpr std::size_t kMaxRegionBytes = 16u << 20;

}  // namespace

Region regionFromPixels(const Image& image, std::uint8_t transparentIndex)
{
    Region region;
    // spans holds the current row's opaque runs as [start, end) pairs; bandSpans holds those of
    // the band that may still grow.
    std::vector<std::pair<int, int>> spans, bandSpans;
    std::size_t bandStart = 0;  // index in region.rects of the current band's first rect
    int bandBottom = -1;        // exclusive bottom of the band that can still grow
    // image.pixels must hold width * height entries, since rows are read from it directly.
    for (int y = 0; y < image.height; ++y) {
        spans.clear();
        const std::uint8_t* row = image.pixels.data() + std::size_t(y) * image.width;
        for (int x = 0; x < image.width;) {
            if (row[x] == transparentIndex) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width && row[x] != transparentIndex)
                ++x;
            spans.emplace_back(start, x);
        }
        // A fully transparent row adds nothing, and since bandBottom then no longer equals the
        // next y, it ends the current band.
        if (spans.empty())
            continue;
        // Windows merges a band into the one above when they touch and have equal spans.
        if (bandBottom == y && spans == bandSpans) {
            // E.g. rows 0 and 1, both opaque over [2, 5), give one rect {2, 0, 5, 2}; a row 3 with
            // the same span after an empty row 2 starts a new band.
            for (std::size_t i = bandStart; i < region.rects.size(); ++i)
                region.rects[i].bottom = y + 1;
        } else {
            bandStart = region.rects.size();
            for (auto [l, r] : spans)
                region.rects.push_back({l, y, r, y + 1});
            bandSpans = spans;
        }
        bandBottom = y + 1;
    }
    // The bound is the union of all rects; with none it stays all zeros.
    if (!region.rects.empty()) {
        Rect b = region.rects.front();
        for (const Rect& r : region.rects) {
            b.left = std::min(b.left, r.left);
            b.top = std::min(b.top, r.top);
            b.right = std::max(b.right, r.right);
            b.bottom = std::max(b.bottom, r.bottom);
        }
        region.bound = b;
    }
    return region;
}

namespace detail {

namespace {

bool fail(std::string* error, std::string why)
{
    if (error)
        *error = std::move(why);
    return false;
}

bool parseRegion(std::span<const std::uint8_t> data, Region* region, std::string* error)
{
    ByteReader r(data);
    // The header is eight 32-bit fields, 32 bytes in all: size, type, count, a size hint and the
    // four bound values.
    const std::uint32_t headerSize = r.u32();
    const std::uint32_t type = r.u32();
    const std::uint32_t count = r.u32();
    r.u32();  // size hint, unreliable in real files
    Rect bound{r.s32(), r.s32(), r.s32(), r.s32()};
    if (!r.ok() || headerSize != 32 || type != 1)
        return fail(error, "region: bad header");
    // Checked before resize, so a large count cannot force a large allocation.
    if (count > r.remaining() / 16)
        return fail(error, "region: more rectangles than data");
    region->bound = bound;
    region->rects.resize(count);
    for (Rect& rect : region->rects)
        rect = {r.s32(), r.s32(), r.s32(), r.s32()};
    return true;
}

}  // namespace

bool decodeImageBody(std::span<const std::uint8_t> body, Image* image, Region* region, std::string* error)
{
    ByteReader r(body);
    // The body holds a byte, the width and height, a compressed flag, the pixel data size and
    // data, then the packed and unpacked region sizes and the region data.
    r.u8();  // always 1
    const std::uint16_t width = r.u16();
    const std::uint16_t height = r.u16();
    const std::uint8_t compressed = r.u8();
    const std::uint32_t dataSize = r.u32();
    const std::span<const std::uint8_t> data = r.bytes(dataSize);
    if (!r.ok())
        return fail(error, "image: pixel data out of bounds");
    // Rows are padded to four bytes: width 166 gives stride 168, so a 166 x 166 image takes 27,888
    // bytes.
    const std::size_t stride = (std::size_t(width) + 3) & ~std::size_t(3);
    const std::size_t size = stride * height;
    if (size > kMaxImageBytes)
        return fail(error, "image: too large");

    std::vector<std::uint8_t> stored;
    std::string why;
    if (compressed) {
        // decompress must yield exactly size bytes or it fails.
        if (!decompress(data, size, &stored, &why))
            return fail(error, "image: " + why);
    } else {
        // Uncompressed data may be longer than needed; the rest is ignored.
        if (data.size() < size)
            return fail(error, "image: pixel data too short");
        stored.assign(data.begin(), data.begin() + std::ptrdiff_t(size));
    }
    image->width = width;
    image->height = height;
    // Stored row height - 1 - y becomes output row y, and its padding is dropped.
    image->pixels.resize(std::size_t(width) * height);
    // Stored bottom row first, rows padded to four bytes.
    for (std::size_t y = 0; y < height; ++y)
        std::copy_n(stored.begin() + std::ptrdiff_t((height - 1 - y) * stride), width,
                    image->pixels.begin() + std::ptrdiff_t(y * width));

    const std::uint32_t packedSize = r.u32();
    const std::uint32_t regionSize = r.u32();
    if (!r.ok())
        return fail(error, "image: region header out of bounds");
    // Checked before reading or decompressing, so regionSize cannot drive a large allocation.
    if (regionSize > kMaxRegionBytes)
        return fail(error, "region: too large");
    std::vector<std::uint8_t> regionData;
    // A zero packed size means the region bytes follow uncompressed.
    if (packedSize != 0) {
        const auto packed = r.bytes(packedSize);
        if (!r.ok())
            return fail(error, "region: data out of bounds");
        if (!decompress(packed, regionSize, &regionData, &why))
            return fail(error, "region: " + why);
    } else {
        const auto raw = r.bytes(regionSize);
        if (!r.ok())
            return fail(error, "region: data out of bounds");
        regionData.assign(raw.begin(), raw.end());
    }
    return parseRegion(regionData, region, error);
}

}  // namespace detail
}  // namespace acs
