/*
 * Serializes a Character into file bytes. After checking references and field limits, it reserves
 * a zeroed 36-byte header and appends every animation, image and sound body, recording each one's
 * offset and size. It then writes the three lists that point at those bodies, followed by the
 * character info and its localized list. Last it patches the header with the signature and the
 * four locators (info, animations, images, sounds), and patches the info block with the localized
 * locator. Bodies must therefore be written before any list that names them.
 */
#include "character/acs/acs_writer.h"

#include "character/acs/acs_bytes.h"
#include "character/acs/acs_compression.h"

#include <algorithm>
#include <fstream>

namespace acs {

using detail::ByteWriter;

namespace {

constexpr std::uint32_t kSignatureAcs = 0xABCDABC3;
// Signature plus four offset/size pairs: 4 + 4 × 8 = 36 bytes.
constexpr std::size_t kHeaderSize = 36;

struct Span {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

bool fail(std::string* error, std::string why)
{
    if (error)
        *error = std::move(why);
    return false;
}

// Returns an empty string when every count fits the field width the writers give it: u16 for most
// counts, u8 for branches and overlays. The image loop also forces each lazy image decode, since
// writeCharacter later dereferences c.image(i) without a check.
std::string checkLimits(const Character& c)
{
    const CharacterInfo& info = c.info;
    if (info.palette.size() > 256)
        return "more than 256 palette entries";
    if (c.soundCount() >= kNoSound)
        return "too many sounds";
    if (c.states.size() > 0xFFFF || info.localized.size() > 0xFFFF)
        return "too many states or languages";
    for (const State& s : c.states)
        if (s.animations.size() > 0xFFFF)
            return "state " + s.name + ": too many animations";
    for (const Animation& a : c.animations) {
        if (a.frames.size() > 0xFFFF)
            return "animation " + a.name + ": too many frames";
        for (const Frame& f : a.frames)
            if (f.images.size() > 0xFFFF || f.branches.size() > 0xFF || f.overlays.size() > 0xFF)
                return "animation " + a.name + ": a frame with too many images, branches or overlays";
    }
    for (std::size_t i = 0; i < c.imageCount(); ++i) {
        const Image* image = c.image(i);
        if (!image)
            return "image " + std::to_string(i) + ": " + c.imageError(i);
    }
    return {};
}

// Names are uppercased in the body. writeCharacter runs checkLimits first, so the count casts here
// keep all their bits.
void writeAnimationBody(ByteWriter& w, const Animation& a, const Character& c)
{
    w.string(toUpperAscii(a.name));
    w.u8(std::uint8_t(a.transition));
    w.string(toUpperAscii(a.returnAnimation));
    w.u16(std::uint16_t(a.frames.size()));
    for (const Frame& f : a.frames) {
        w.u16(std::uint16_t(f.images.size()));
        for (const FrameImage& fi : f.images) {
            w.u32(fi.image);
            w.s16(fi.x);
            w.s16(fi.y);
        }
        w.u16(f.sound);
        w.u16(f.duration);
        w.s16(f.exitBranch);
        w.u8(std::uint8_t(f.branches.size()));
        for (const Branch& b : f.branches) {
            w.u16(b.frame);
            w.u16(b.probability);
        }
        // Every overlay of a frame carries the centre of the closed mouth's opaque bound.
        const MouthOverlay* closed = f.overlay(MouthType::Closed);
        w.u8(std::uint8_t(f.overlays.size()));
        for (const MouthOverlay& o : f.overlays) {
            // When a closed-mouth overlay is present, its image's bound is used for every overlay;
            // otherwise each overlay uses its own image. A bound of left 10 and right 30 writes
            // 20, and an image with no region writes the centre of an empty Rect.
            const Region* region = c.imageRegion(closed ? closed->image : o.image);
            const Rect bound = region ? region->bound : Rect{};
            w.u8(std::uint8_t(o.type));
            w.u8(o.replaceTopImage ? 1 : 0);
            w.u16(o.image);
            w.u8(o.unknown);
            w.u8(o.region ? 1 : 0);
            w.s16(o.x);
            w.s16(o.y);
            w.u16(std::uint16_t((bound.left + bound.right) / 2));
            w.u16(std::uint16_t((bound.top + bound.bottom) / 2));
            // The raw region bytes follow, prefixed by their length, only when the flag written
            // above is 1.
            if (o.region) {
                w.u32(std::uint32_t(o.region->size()));
                w.bytes(*o.region);
            }
        }
    }
}

void writeImageBody(ByteWriter& w, const Image& image, std::uint8_t transparentIndex)
{
    // Rows are padded to a multiple of four bytes (width 5 gives stride 8) and stored bottom-up:
    // row y lands at row height-1-y, with the padding left zero.
    const std::size_t stride = (std::size_t(image.width) + 3) & ~std::size_t(3);
    std::vector<std::uint8_t> stored(stride * image.height, 0);
    for (std::size_t y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + std::ptrdiff_t(y * image.width), image.width,
                    stored.begin() + std::ptrdiff_t((image.height - 1 - y) * stride));
    const std::vector<std::uint8_t> packed = compress(stored);
    w.u8(1);
    w.u16(image.width);
    w.u16(image.height);
    w.u8(1);
    w.u32(std::uint32_t(packed.size()));
    w.bytes(packed);

    // The region is rebuilt from the pixels rather than taken from the decoded one, so it always
    // matches the image being written.
    const Region region = regionFromPixels(image, transparentIndex);
    std::vector<std::uint8_t> rgn;
    ByteWriter r(rgn);
    // Region data is a 32-byte header of size, type 1, rect count and rect bytes (16 per rect),
    // then the bound and each rect as four signed 32-bit values.
    r.u32(32);
    r.u32(1);
    r.u32(std::uint32_t(region.rects.size()));
    r.u32(std::uint32_t(region.rects.size() * 16));
    auto rect = [&r](const Rect& rc) {
        r.s32(rc.left);
        r.s32(rc.top);
        r.s32(rc.right);
        r.s32(rc.bottom);
    };
    rect(region.bound);
    for (const Rect& rc : region.rects)
        rect(rc);
    const std::vector<std::uint8_t> packedRegion = compress(rgn);
    // Both the compressed and the uncompressed region sizes precede the packed bytes.
    w.u32(std::uint32_t(packedRegion.size()));
    w.u32(std::uint32_t(rgn.size()));
    w.bytes(packedRegion);
}

// Clears the four voice and balloon bits and sets exactly one of each pair from whether the
// optional is present, so the stored flags agree with the blocks written after them.
std::uint32_t characterFlags(const CharacterInfo& info)
{
    std::uint32_t flags =
        info.flags & ~(kFlagVoiceDisabled | kFlagVoiceEnabled | kFlagBalloonDisabled | kFlagBalloonEnabled);
    flags |= info.voice ? kFlagVoiceEnabled : kFlagVoiceDisabled;
    flags |= info.balloon ? kFlagBalloonEnabled : kFlagBalloonDisabled;
    return flags;
}

void writeCharacterInfo(ByteWriter& w, const Character& c, std::size_t* localizedLocatorAt)
{
    const CharacterInfo& info = c.info;
    const std::uint32_t flags = characterFlags(info);
    w.u16(info.versionMinor);
    w.u16(info.versionMajor);
    *localizedLocatorAt = w.pos();
    w.u32(0);
    w.u32(0);
    w.guid(info.id);
    w.u16(info.width);
    w.u16(info.height);
    w.u8(info.transparentIndex);
    w.u32(flags);
    w.u16(info.animationSetMajor);
    w.u16(info.animationSetMinor);
    if (const auto& v = info.voice) {
        w.guid(v->engineId);
        w.guid(v->modeId);
        w.u32(v->speed);
        w.u16(v->pitch);
        w.u8(v->hasExtraData ? 1 : 0);
        if (v->hasExtraData) {
            w.u16(v->langId);
            w.string(v->dialect);
            w.u16(v->gender);
            w.u16(v->age);
            w.string(v->style);
        }
    }
    if (const auto& b = info.balloon) {
        w.u8(b->lines);
        w.u8(b->charsPerLine);
        // Balloon colours go red, green, blue, pad, while palette entries below go blue, green,
        // red, pad.
        for (const Rgb& col : {b->textColor, b->backgroundColor, b->borderColor}) {
            w.u8(col.red);
            w.u8(col.green);
            w.u8(col.blue);
            w.u8(0);
        }
        w.string(b->fontName);
        w.s32(b->fontHeight);
        w.s32(b->fontWeight);
        w.u8(b->italic ? 1 : 0);
        w.u8(b->unknown);
    }
    w.u32(std::uint32_t(info.palette.size()));
    for (const Rgb& col : info.palette) {
        w.u8(col.blue);
        w.u8(col.green);
        w.u8(col.red);
        w.u8(0);
    }
    w.u8(info.trayIcon ? 1 : 0);
    if (info.trayIcon) {
        w.u32(std::uint32_t(info.trayIcon->maskDib.size()));
        w.bytes(info.trayIcon->maskDib);
        w.u32(std::uint32_t(info.trayIcon->colorDib.size()));
        w.bytes(info.trayIcon->colorDib);
    }
    w.u16(std::uint16_t(c.states.size()));
    for (const State& s : c.states) {
        w.string(toUpperAscii(s.name));
        w.u16(std::uint16_t(s.animations.size()));
        for (const std::string& a : s.animations)
            w.string(toUpperAscii(a));
    }
}

}  // namespace

bool writeCharacter(const Character& c, std::vector<std::uint8_t>* out, std::string* error)
{
    // Only the first reference problem is reported.
    if (const std::vector<std::string> problems = findReferenceProblems(c); !problems.empty())
        return fail(error, problems.front());
    if (const std::string why = checkLimits(c); !why.empty())
        return fail(error, why);

    std::vector<std::uint8_t> file;
    ByteWriter w(file);
    // The header is zero-filled now and patched last, so the first body starts at offset 36.
    file.resize(kHeaderSize);
    // since turns a start position into an offset/size pair that ends at the current position.
    auto since = [&](std::size_t start) { return Span{std::uint32_t(start), std::uint32_t(w.pos() - start)}; };

    std::vector<Span> animationBodies;
    for (const Animation& a : c.animations) {
        const std::size_t start = w.pos();
        writeAnimationBody(w, a, c);
        animationBodies.push_back(since(start));
    }
    std::vector<Span> imageBodies;
    for (std::size_t i = 0; i < c.imageCount(); ++i) {
        const std::size_t start = w.pos();
        writeImageBody(w, *c.image(i), c.info.transparentIndex);
        imageBodies.push_back(since(start));
    }
    std::vector<Span> soundBodies;
    for (std::size_t i = 0; i < c.soundCount(); ++i) {
        const std::size_t start = w.pos();
        w.bytes(*c.sound(i));
        soundBodies.push_back(since(start));
    }

    // The animation list writes names as stored, unlike the uppercased names inside the bodies.
    const std::size_t animationList = w.pos();
    w.u32(std::uint32_t(c.animations.size()));
    for (std::size_t i = 0; i < c.animations.size(); ++i) {
        w.string(c.animations[i].name);
        w.u32(animationBodies[i].offset);
        w.u32(animationBodies[i].size);
    }
    const Span animations = since(animationList);
    const std::size_t imageList = w.pos();
    w.u32(std::uint32_t(imageBodies.size()));
    for (const Span& s : imageBodies) {
        w.u32(s.offset);
        w.u32(s.size);
        w.u32(0);  // checksum of unknown kind
    }
    const Span images = since(imageList);
    const std::size_t soundList = w.pos();
    w.u32(std::uint32_t(soundBodies.size()));
    for (const Span& s : soundBodies) {
        w.u32(s.offset);
        w.u32(s.size);
        w.u32(0);
    }
    const Span sounds = since(soundList);

    // The character info locator covers the localized list that follows it.
    const std::size_t infoStart = w.pos();
    std::size_t localizedLocatorAt = 0;
    writeCharacterInfo(w, c, &localizedLocatorAt);
    const std::size_t localizedStart = w.pos();
    w.u16(std::uint16_t(c.info.localized.size()));
    for (const LocalizedInfo& l : c.info.localized) {
        w.u16(l.langId);
        w.string(l.name);
        w.string(l.description);
        w.string(l.extra);
    }
    const Span localized = since(localizedStart);
    // info is taken after the localized list, so its size covers both.
    const Span info = since(infoStart);
    // Locators are 32-bit, so a file past 0xFFFFFFFF bytes cannot be described.
    if (file.size() > 0xFFFFFFFFu)
        return fail(error, "character too large for the file format");
    w.patchU32(localizedLocatorAt, localized.offset);
    w.patchU32(localizedLocatorAt + 4, localized.size);

    w.patchU32(0, kSignatureAcs);
    std::size_t at = 4;
    // The pairs land at offsets 4, 12, 20 and 28, ending exactly at the 36-byte header size.
    for (const Span& s : {info, animations, images, sounds}) {
        w.patchU32(at, s.offset);
        w.patchU32(at + 4, s.size);
        at += 8;
    }
    *out = std::move(file);
    return true;
}

bool writeCharacterFile(const Character& character, const std::string& path, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    if (!writeCharacter(character, &bytes, error))
        return false;
    // The stream state is checked once after close, which catches a failed open as well as a
    // failed write. The bytes are fully built before the file is truncated.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        return fail(error, "cannot write " + path);
    return true;
}

}  // namespace acs
