#include "character/acs/acs_file.h"

#include "character/acs/acs_bytes.h"
#include "character/acs/acs_compression.h"
#include "character/acs/acs_sound.h"
#include "character/acs/acs_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace acs {

using detail::ByteReader;
using detail::Locator;

namespace {

constexpr std::uint32_t kSignatureAcs = 0xABCDABC3;
constexpr std::uint32_t kSignatureAcf = 0xABCDABC4;
constexpr std::uint8_t kOleSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Far beyond any real character (the largest known image is 166 x 166), small enough
// that no file can make us allocate much.
constexpr std::size_t kMaxImageBytes = 16u << 20;
constexpr std::size_t kMaxRegionBytes = 16u << 20;
constexpr std::uint16_t kMaxFrameSide = 4096;
// Real characters are a few megabytes.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
// All decoded images of one character together; Genie needs under 10 MB.
constexpr std::size_t kMaxDecodedBytes = 256u << 20;

}  // namespace

// ---- Small model helpers ----

std::string Guid::toString() const
{
    char buf[40];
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

Region regionFromPixels(const Image& image, std::uint8_t transparentIndex)
{
    Region region;
    std::vector<std::pair<int, int>> spans, bandSpans;
    std::size_t bandStart = 0;  // index in region.rects of the current band's first rect
    int bandBottom = -1;        // exclusive bottom of the band that can still grow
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
        if (spans.empty())
            continue;
        // Windows merges a band into the one above when they touch and have equal spans.
        if (bandBottom == y && spans == bandSpans) {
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

// ---- Image bodies ----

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
    const std::uint32_t headerSize = r.u32();
    const std::uint32_t type = r.u32();
    const std::uint32_t count = r.u32();
    r.u32();  // size hint, unreliable in real files
    Rect bound{r.s32(), r.s32(), r.s32(), r.s32()};
    if (!r.ok() || headerSize != 32 || type != 1)
        return fail(error, "region: bad header");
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
    r.u8();  // always 1
    const std::uint16_t width = r.u16();
    const std::uint16_t height = r.u16();
    const std::uint8_t compressed = r.u8();
    const std::uint32_t dataSize = r.u32();
    const std::span<const std::uint8_t> data = r.bytes(dataSize);
    if (!r.ok())
        return fail(error, "image: pixel data out of bounds");
    const std::size_t stride = (std::size_t(width) + 3) & ~std::size_t(3);
    const std::size_t size = stride * height;
    if (size > kMaxImageBytes)
        return fail(error, "image: too large");

    std::vector<std::uint8_t> stored;
    std::string why;
    if (compressed) {
        if (!decompress(data, size, &stored, &why))
            return fail(error, "image: " + why);
    } else {
        if (data.size() < size)
            return fail(error, "image: pixel data too short");
        stored.assign(data.begin(), data.begin() + std::ptrdiff_t(size));
    }
    image->width = width;
    image->height = height;
    image->pixels.resize(std::size_t(width) * height);
    // Stored bottom row first, rows padded to four bytes.
    for (std::size_t y = 0; y < height; ++y)
        std::copy_n(stored.begin() + std::ptrdiff_t((height - 1 - y) * stride), width,
                    image->pixels.begin() + std::ptrdiff_t(y * width));

    const std::uint32_t packedSize = r.u32();
    const std::uint32_t regionSize = r.u32();
    if (!r.ok())
        return fail(error, "image: region header out of bounds");
    if (regionSize > kMaxRegionBytes)
        return fail(error, "region: too large");
    std::vector<std::uint8_t> regionData;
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

// ---- Character ----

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

std::size_t Character::imageCount() const { return m_store->images.size(); }
std::size_t Character::soundCount() const { return m_store->sounds.size(); }

namespace {

// Called with the store's mutex held.
detail::ImageSlot* decodedSlot(detail::Store& store, std::size_t index, std::uint8_t transparentIndex)
{
    if (index >= store.images.size())
        return nullptr;
    detail::ImageSlot& slot = store.images[index];
    if (!slot.decoded) {
        slot.decoded = true;
        auto image = std::make_unique<Image>();
        auto region = std::make_unique<Region>();
        const std::span<const std::uint8_t> body(store.file.data() + slot.locator.offset, slot.locator.size);
        if (detail::decodeImageBody(body, image.get(), region.get(), &slot.error)) {
            const std::size_t bytes = image->pixels.size() + region->rects.size() * sizeof(Rect);
            if (bytes > kMaxDecodedBytes - store.decodedBytes) {
                slot.error = "image: decoded images exceed " + std::to_string(kMaxDecodedBytes >> 20) + " MB";
            } else {
                store.decodedBytes += bytes;
                slot.image = std::move(image);
                slot.region = std::move(region);
            }
        }
    }
    if (slot.image && !slot.region)
        slot.region = std::make_unique<Region>(regionFromPixels(*slot.image, transparentIndex));
    return &slot;
}

}  // namespace

const Image* Character::image(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    detail::ImageSlot* slot = decodedSlot(*m_store, index, info.transparentIndex);
    return slot ? slot->image.get() : nullptr;
}

const Region* Character::imageRegion(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    detail::ImageSlot* slot = decodedSlot(*m_store, index, info.transparentIndex);
    return slot ? slot->region.get() : nullptr;
}

std::string Character::imageError(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    if (index >= m_store->images.size())
        return "no image " + std::to_string(index);
    detail::ImageSlot* slot = decodedSlot(*m_store, index, info.transparentIndex);
    return slot->error;
}

namespace {

const std::vector<std::uint8_t>* soundBytes(detail::Store& store, std::size_t index)
{
    if (index >= store.sounds.size())
        return nullptr;
    detail::SoundSlot& slot = store.sounds[index];
    if (!slot.wav) {
        const auto begin = store.file.begin() + slot.locator.offset;
        slot.wav = std::make_unique<std::vector<std::uint8_t>>(begin, begin + slot.locator.size);
    }
    return slot.wav.get();
}

detail::SoundSlot* decodedSound(detail::Store& store, std::size_t index)
{
    const std::vector<std::uint8_t>* wav = soundBytes(store, index);
    if (!wav)
        return nullptr;
    detail::SoundSlot& slot = store.sounds[index];
    if (!slot.pcmTried) {
        slot.pcmTried = true;
        if (std::optional<Pcm> pcm = decodeWav(*wav, &slot.error))
            slot.pcm = std::make_unique<Pcm>(std::move(*pcm));
    }
    return &slot;
}

}  // namespace

const std::vector<std::uint8_t>* Character::sound(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    return soundBytes(*m_store, index);
}

const Pcm* Character::soundPcm(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    detail::SoundSlot* slot = decodedSound(*m_store, index);
    return slot ? slot->pcm.get() : nullptr;
}

std::string Character::soundError(std::size_t index) const
{
    std::lock_guard lock(m_store->mutex);
    detail::SoundSlot* slot = decodedSound(*m_store, index);
    return slot ? slot->error : "no sound " + std::to_string(index);
}

std::uint32_t Character::addImage(Image image)
{
    std::lock_guard lock(m_store->mutex);
    detail::ImageSlot slot;
    slot.decoded = true;
    // Kept out of reach of the renderer and writer, which index pixels by the size.
    if (image.pixels.size() != std::size_t(image.width) * image.height)
        slot.error = "image: pixel count does not match its size";
    else
        slot.image = std::make_unique<Image>(std::move(image));
    m_store->images.push_back(std::move(slot));
    return std::uint32_t(m_store->images.size() - 1);
}

std::uint16_t Character::addSound(std::vector<std::uint8_t> wav)
{
    std::lock_guard lock(m_store->mutex);
    detail::SoundSlot slot;
    slot.wav = std::make_unique<std::vector<std::uint8_t>>(std::move(wav));
    m_store->sounds.push_back(std::move(slot));
    return std::uint16_t(m_store->sounds.size() - 1);
}

// ---- Reader ----

namespace {

class Parser {
public:
    explicit Parser(const std::vector<std::uint8_t>& file) : m_file(file) {}

    const std::string& error() const { return m_error; }

    bool fail(std::string why)
    {
        if (m_error.empty())
            m_error = std::move(why);
        return false;
    }

    bool locator(ByteReader& r, Locator* loc, const char* what)
    {
        loc->offset = r.u32();
        loc->size = r.u32();
        if (!r.ok())
            return fail(std::string("truncated file: ") + what + " locator");
        if (std::uint64_t(loc->offset) + loc->size > m_file.size())
            return fail(std::string("damaged file: ") + what + " out of bounds");
        return true;
    }

    ByteReader at(const Locator& loc) const
    {
        return ByteReader(std::span<const std::uint8_t>(m_file.data() + loc.offset, loc.size));
    }

    bool characterInfo(const Locator& loc, CharacterInfo* info, std::vector<State>* states)
    {
        ByteReader r = at(loc);
        info->versionMinor = r.u16();
        info->versionMajor = r.u16();
        Locator localized;
        if (!locator(r, &localized, "localized info"))
            return false;
        info->id = r.guid();
        info->width = r.u16();
        info->height = r.u16();
        info->transparentIndex = r.u8();
        info->flags = r.u32();
        info->animationSetMajor = r.u16();
        info->animationSetMinor = r.u16();
        if (!r.ok())
            return fail("truncated file: character info");
        if (info->width > kMaxFrameSide || info->height > kMaxFrameSide)
            return fail("damaged file: frame size " + std::to_string(info->width) + " x " +
                        std::to_string(info->height));

        if (info->flags & kFlagVoiceEnabled) {
            VoiceInfo v;
            v.engineId = r.guid();
            v.modeId = r.guid();
            v.speed = r.u32();
            v.pitch = r.u16();
            v.hasExtraData = r.u8() != 0;
            if (v.hasExtraData) {
                v.langId = r.u16();
                v.dialect = r.string();
                v.gender = r.u16();
                v.age = r.u16();
                v.style = r.string();
            }
            if (!r.ok())
                return fail("truncated file: voice info");
            info->voice = std::move(v);
        }
        if (info->flags & kFlagBalloonEnabled) {
            BalloonInfo b;
            b.lines = r.u8();
            b.charsPerLine = r.u8();
            for (Rgb* c : {&b.textColor, &b.backgroundColor, &b.borderColor}) {
                c->red = r.u8();
                c->green = r.u8();
                c->blue = r.u8();
                r.u8();
            }
            b.fontName = r.string();
            b.fontHeight = r.s32();
            b.fontWeight = r.s32();
            b.italic = r.u8() != 0;
            b.unknown = r.u8();
            if (!r.ok())
                return fail("truncated file: balloon info");
            info->balloon = std::move(b);
        }

        const std::uint32_t paletteSize = r.u32();
        if (!r.ok())
            return fail("truncated file: palette");
        if (paletteSize > 256)
            return fail("damaged file: palette of " + std::to_string(paletteSize) + " colours");
        if (!r.need(std::size_t(paletteSize) * 4))
            return fail("truncated file: palette");
        info->palette.resize(paletteSize);
        for (Rgb& c : info->palette) {
            c.blue = r.u8();
            c.green = r.u8();
            c.red = r.u8();
            r.u8();
        }

        if (r.u8() != 0) {
            TrayIcon icon;
            const auto mask = r.bytes(r.u32());
            icon.maskDib.assign(mask.begin(), mask.end());
            const auto color = r.bytes(r.u32());
            icon.colorDib.assign(color.begin(), color.end());
            if (!r.ok())
                return fail("truncated file: tray icon");
            info->trayIcon = std::move(icon);
        }

        const std::uint16_t stateCount = r.u16();
        if (!r.ok() || !r.need(std::size_t(stateCount) * 6))
            return fail("truncated file: state list");
        states->resize(stateCount);
        for (State& s : *states) {
            s.name = r.string();
            const std::uint16_t n = r.u16();
            if (!r.need(std::size_t(n) * 4))
                return fail("truncated file: state " + s.name);
            s.animations.resize(n);
            for (std::string& a : s.animations)
                a = r.string();
            if (!r.ok())
                return fail("truncated file: state " + s.name);
        }

        ByteReader l = at(localized);
        const std::uint16_t count = l.u16();
        if (!l.ok() || !l.need(std::size_t(count) * 14))
            return fail("truncated file: localized info");
        info->localized.resize(count);
        for (LocalizedInfo& li : info->localized) {
            li.langId = l.u16();
            li.name = l.string();
            li.description = l.string();
            li.extra = l.string();
        }
        if (!l.ok())
            return fail("truncated file: localized info");
        return true;
    }

    bool animationBody(const Locator& loc, Animation* a)
    {
        ByteReader r = at(loc);
        const std::string what = "animation " + a->name;
        r.string();  // the name again, upper case
        a->transition = Transition(r.u8());
        a->returnAnimation = r.string();
        const std::uint16_t frameCount = r.u16();
        if (!r.ok() || !r.need(std::size_t(frameCount) * 10))
            return fail("truncated file: " + what);
        a->frames.resize(frameCount);
        for (Frame& f : a->frames) {
            const std::uint16_t imageCount = r.u16();
            if (!r.need(std::size_t(imageCount) * 8))
                return fail("truncated file: " + what);
            f.images.resize(imageCount);
            for (FrameImage& fi : f.images) {
                fi.image = r.u32();
                fi.x = r.s16();
                fi.y = r.s16();
            }
            f.sound = r.u16();
            f.duration = r.u16();
            f.exitBranch = r.s16();
            const std::uint8_t branchCount = r.u8();
            if (!r.need(std::size_t(branchCount) * 4))
                return fail("truncated file: " + what);
            f.branches.resize(branchCount);
            for (Branch& b : f.branches) {
                b.frame = r.u16();
                b.probability = r.u16();
            }
            const std::uint8_t overlayCount = r.u8();
            if (!r.need(std::size_t(overlayCount) * 14))
                return fail("truncated file: " + what);
            f.overlays.resize(overlayCount);
            for (MouthOverlay& o : f.overlays) {
                o.type = MouthType(r.u8());
                o.replaceTopImage = r.u8() != 0;
                o.image = r.u16();
                o.unknown = r.u8();
                const bool hasRegion = r.u8() != 0;
                o.x = r.s16();
                o.y = r.s16();
                o.centerX = r.u16();
                o.centerY = r.u16();
                if (hasRegion) {
                    const auto block = r.bytes(r.u32());
                    o.region.emplace(block.begin(), block.end());
                }
            }
            if (!r.ok())
                return fail("truncated file: " + what);
        }
        return true;
    }

    bool animations(const Locator& loc, std::vector<Animation>* list)
    {
        ByteReader r = at(loc);
        const std::uint32_t count = r.u32();
        if (!r.ok() || !r.need(std::size_t(count) * 12))
            return fail("truncated file: animation list");
        list->resize(count);
        for (Animation& a : *list) {
            a.name = r.string();
            Locator body;
            if (!locator(r, &body, "animation"))
                return false;
            if (!animationBody(body, &a))
                return false;
        }
        return true;
    }

    bool blobList(const Locator& loc, std::vector<Locator>* blobs, const char* what)
    {
        ByteReader r = at(loc);
        const std::uint32_t count = r.u32();
        if (!r.ok() || !r.need(std::size_t(count) * 12))
            return fail(std::string("truncated file: ") + what + " list");
        blobs->resize(count);
        for (Locator& b : *blobs) {
            if (!locator(r, &b, what))
                return false;
            r.u32();  // checksum of unknown kind
        }
        return true;
    }

private:
    const std::vector<std::uint8_t>& m_file;
    std::string m_error;
};

}  // namespace

std::unique_ptr<Character> readCharacter(std::vector<std::uint8_t> bytes, std::string* error)
{
    auto refuse = [error](std::string why) -> std::unique_ptr<Character> {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    if (bytes.size() >= 8 && std::equal(std::begin(kOleSignature), std::end(kOleSignature), bytes.begin()))
        return refuse("Agent 1.5 character, not supported");
    ByteReader header(bytes);
    const std::uint32_t signature = header.u32();
    if (!header.ok())
        return refuse("not an Agent character file: too short");
    if (signature == kSignatureAcf)
        return refuse("Agent 2.0 ACF character (animations in separate .aca files), not supported");
    if (signature != kSignatureAcs)
        return refuse("not an Agent character file");
    if (bytes.size() < 36)
        return refuse("truncated file: header");

    auto character = std::make_unique<Character>();
    Parser p(bytes);
    Locator infoLoc, animLoc, imageLoc, audioLoc;
    std::vector<Locator> images, sounds;
    const bool ok = p.locator(header, &infoLoc, "character info") &&
                    p.locator(header, &animLoc, "animation list") &&
                    p.locator(header, &imageLoc, "image list") && p.locator(header, &audioLoc, "audio list") &&
                    p.characterInfo(infoLoc, &character->info, &character->states) &&
                    p.animations(animLoc, &character->animations) && p.blobList(imageLoc, &images, "image") &&
                    p.blobList(audioLoc, &sounds, "audio");
    if (!ok)
        return refuse(p.error());

    detail::Store& store = character->store();
    store.images.resize(images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        store.images[i].locator = images[i];
    store.sounds.resize(sounds.size());
    for (std::size_t i = 0; i < sounds.size(); ++i)
        store.sounds[i].locator = sounds[i];
    store.file = std::move(bytes);
    return character;
}

std::unique_ptr<Character> readCharacterFile(const std::string& path, std::string* error)
{
    auto refuse = [error](std::string why) -> std::unique_ptr<Character> {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return refuse("cannot open " + path + ": no such file");
    if (!std::filesystem::is_regular_file(path, ec))
        return refuse("not an Agent character file: " + path + " is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return refuse("cannot open " + path + ": " + ec.message());
    if (size > kMaxFileBytes)
        return refuse("not an Agent character file: too large");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refuse("cannot open " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file that shrank meanwhile is read as far as it goes, and then refused as truncated.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return refuse("cannot read " + path);
    return readCharacter(std::move(bytes), error);
}

std::vector<std::string> findReferenceProblems(const Character& character)
{
    std::vector<std::string> problems;
    const std::size_t images = character.imageCount();
    const std::size_t sounds = character.soundCount();
    for (const Animation& a : character.animations) {
        const std::size_t frames = a.frames.size();
        auto where = [&](std::size_t f) { return "animation " + a.name + " frame " + std::to_string(f) + ": "; };
        if (a.transition == Transition::ReturnAnimation && !a.returnAnimation.empty() &&
            !character.findAnimation(a.returnAnimation))
            problems.push_back("animation " + a.name + ": no return animation " + a.returnAnimation);
        for (std::size_t f = 0; f < frames; ++f) {
            const Frame& fr = a.frames[f];
            for (const FrameImage& fi : fr.images)
                if (fi.image >= images)
                    problems.push_back(where(f) + "no image " + std::to_string(fi.image));
            for (const MouthOverlay& o : fr.overlays)
                if (o.image >= images)
                    problems.push_back(where(f) + "no overlay image " + std::to_string(o.image));
            if (fr.sound != kNoSound && fr.sound >= sounds)
                problems.push_back(where(f) + "no sound " + std::to_string(fr.sound));
            if (fr.exitBranch >= 0 && std::size_t(fr.exitBranch) >= frames)
                problems.push_back(where(f) + "exit branch to missing frame " + std::to_string(fr.exitBranch));
            for (const Branch& b : fr.branches)
                if (b.frame >= frames)
                    problems.push_back(where(f) + "branch to missing frame " + std::to_string(b.frame));
        }
    }
    for (const State& s : character.states)
        for (const std::string& name : s.animations)
            if (!character.findAnimation(name))
                problems.push_back("state " + s.name + ": no animation " + name);
    return problems;
}

}  // namespace acs
