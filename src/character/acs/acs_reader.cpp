/*
 * Parses an Agent character file held in memory into a Character. readCharacter checks the
 * signatures and reads four locators from the header. A Parser then walks the character info, the
 * animation list and the image and audio blob lists, each through a ByteReader bounded to its
 * locator's span. Parser keeps only the first error, so the && chain in readCharacter stops at the
 * first failure and reports that failure. Images and sounds are not decoded here: their locators
 * go into the character's store together with the whole file buffer. readCharacterFile loads a
 * file after a size check, and findReferenceProblems cross-checks indices and names between the
 * parsed parts.
 */
#include "character/acs/acs_file.h"

#include "character/acs/acs_bytes.h"
#include "character/acs/acs_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace acs {

using detail::ByteReader;
using detail::Locator;

namespace {

// First u32 of every accepted file; only this signature is parsed, and the ACF one below is
// refused with its own message.
constexpr std::uint32_t kSignatureAcs = 0xABCDABC3;
constexpr std::uint32_t kSignatureAcf = 0xABCDABC4;
// Eight-byte compound-file signature, compared on the raw bytes before any u32 is read.
constexpr std::uint8_t kOleSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Caps both frame sides, so renderFrame's canvas is at most 4096 * 4096 * 4 bytes = 64 MiB.
constexpr std::uint16_t kMaxFrameSide = 4096;
// Real characters are a few megabytes.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

}  // namespace

namespace {

// Holds a reference to the whole file, so a Parser must not outlive the vector it was given; at()
// only builds readers over locators that locator() has already checked against that vector.
class Parser {
public:
    explicit Parser(const std::vector<std::uint8_t>& file) : m_file(file) {}

    const std::string& error() const { return m_error; }

    // Always returns false, so callers can write return fail(...). A later failure cannot
    // overwrite the reason that started the chain.
    bool fail(std::string why)
    {
        if (m_error.empty())
            m_error = std::move(why);
        return false;
    }

    // Reads offset then size, 8 bytes in all. The sum is taken in 64 bits, so offset 0xFFFFFFF0
    // with size 0x20 gives 0x100000010 and is refused, instead of wrapping to 0x10 and passing.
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

    // Precondition: loc has passed locator(), so offset + size lies within m_file; the returned
    // reader points into m_file's storage.
    ByteReader at(const Locator& loc) const
    {
        return ByteReader(std::span<const std::uint8_t>(m_file.data() + loc.offset, loc.size));
    }

    // Reads the fields in file order. The voice and balloon blocks appear only when their flag
    // bits are set; then come the palette, an optional tray icon and the states, and last the
    // localized block reached through the locator read near the start.
    bool characterInfo(const Locator& loc, CharacterInfo* info, std::vector<State>* states)
    {
        ByteReader r = at(loc);
        info->versionMinor = r.u16();
        info->versionMajor = r.u16();
        // Read now, but its block is only parsed at the end, after the main block is done.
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
        // Refused here so that no later canvas exceeds the kMaxFrameSide square.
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
            // Language, dialect, gender, age and style follow only when this byte is non-zero.
            if (v.hasExtraData) {
                v.langId = r.u16();
                v.dialect = r.string();
                v.gender = r.u16();
                v.age = r.u16();
                v.style = r.string();
            }
            // One ok() check covers every read of the voice block.
            if (!r.ok())
                return fail("truncated file: voice info");
            info->voice = std::move(v);
        }
        if (info->flags & kFlagBalloonEnabled) {
            BalloonInfo b;
            b.lines = r.u8();
            b.charsPerLine = r.u8();
            // Each balloon colour takes four bytes: red, green, blue, then one byte that is read
            // and dropped.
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
        // Frame pixels are one-byte palette indices (see drawImage), so more than 256 entries is
        // refused.
        if (paletteSize > 256)
            return fail("damaged file: palette of " + std::to_string(paletteSize) + " colours");
        // Checked before resize: 256 colours need 1024 bytes left in the span.
        if (!r.need(std::size_t(paletteSize) * 4))
            return fail("truncated file: palette");
        info->palette.resize(paletteSize);
        for (Rgb& c : info->palette) {
            // Palette entries are stored blue, green, red, then a dropped byte, the reverse of the
            // balloon colours.
            c.blue = r.u8();
            c.green = r.u8();
            c.red = r.u8();
            r.u8();
        }

        // A non-zero byte announces a tray icon made of two length-prefixed blocks, mask first,
        // then colour.
        if (r.u8() != 0) {
            TrayIcon icon;
            const auto mask = r.bytes(r.u32());
            icon.maskDib.assign(mask.begin(), mask.end());
            const auto color = r.bytes(r.u32());
            icon.colorDib.assign(color.begin(), color.end());
            // Catches either length running past the span.
            if (!r.ok())
                return fail("truncated file: tray icon");
            info->trayIcon = std::move(icon);
        }

        const std::uint16_t stateCount = r.u16();
        // The state count is checked against 6 bytes per state before resize, so a damaged count
        // cannot allocate far beyond the bytes left; for example, 65535 states need 393210 bytes.
        if (!r.ok() || !r.need(std::size_t(stateCount) * 6))
            return fail("truncated file: state list");
        states->resize(stateCount);
        for (State& s : *states) {
            s.name = r.string();
            const std::uint16_t n = r.u16();
            // 4 bytes per animation name, the least a string is taken to need throughout this
            // parser.
            if (!r.need(std::size_t(n) * 4))
                return fail("truncated file: state " + s.name);
            s.animations.resize(n);
            for (std::string& a : s.animations)
                a = r.string();
            if (!r.ok())
                return fail("truncated file: state " + s.name);
        }

        // Read through its own locator, whatever position the main reader stopped at.
        ByteReader l = at(localized);
        const std::uint16_t count = l.u16();
        // 14 bytes per entry: a 2-byte language id plus three strings of at least 4 bytes each.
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

    // Parses one animation body from its own locator: the repeated name, the transition, the
    // return animation name, then the frames. Each count is checked with need() against its entry
    // size before resize.
    bool animationBody(const Locator& loc, Animation* a)
    {
        ByteReader r = at(loc);
        const std::string what = "animation " + a->name;
        r.string();  // the name again, upper case
        a->transition = Transition(r.u8());
        a->returnAnimation = r.string();
        const std::uint16_t frameCount = r.u16();
        // 10 bytes per frame: the image count, sound, duration and exit branch at 2 bytes each,
        // plus the 1-byte branch and overlay counts.
        if (!r.ok() || !r.need(std::size_t(frameCount) * 10))
            return fail("truncated file: " + what);
        a->frames.resize(frameCount);
        for (Frame& f : a->frames) {
            const std::uint16_t imageCount = r.u16();
            // 8 bytes per frame image: a 4-byte index and two 2-byte offsets.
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
            // Signed; findReferenceProblems checks only non-negative values, so a negative value
            // means no exit branch.
            f.exitBranch = r.s16();
            const std::uint8_t branchCount = r.u8();
            // 4 bytes per branch: a 2-byte frame and a 2-byte probability.
            if (!r.need(std::size_t(branchCount) * 4))
                return fail("truncated file: " + what);
            f.branches.resize(branchCount);
            for (Branch& b : f.branches) {
                b.frame = r.u16();
                b.probability = r.u16();
            }
            const std::uint8_t overlayCount = r.u8();
            // 14 bytes per overlay without its optional region: 1+1+2+1+1+2+2+2+2.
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
                // The region is a length-prefixed block, present only when flagged, and is copied
                // into the overlay.
                if (hasRegion) {
                    const auto block = r.bytes(r.u32());
                    o.region.emplace(block.begin(), block.end());
                }
            }
            // One check per frame covers the region lengths and every read since the previous
            // check.
            if (!r.ok())
                return fail("truncated file: " + what);
        }
        return true;
    }

    // Each entry is a name followed by a locator to its body. Bodies are parsed as they are met,
    // so the first bad one ends the whole list.
    bool animations(const Locator& loc, std::vector<Animation>* list)
    {
        ByteReader r = at(loc);
        const std::uint32_t count = r.u32();
        // 12 bytes per entry: at least 4 for the name and 8 for the locator.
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

    // Serves both images and sounds. Each entry is a locator plus a 4-byte checksum, 12 bytes in
    // all. Only bounds are checked; the blob contents are not touched.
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

// Takes the buffer by value and, on success, moves it into the store, so the character owns the
// bytes its locators point into.
std::unique_ptr<Character> readCharacter(std::vector<std::uint8_t> bytes, std::string* error)
{
    // Writes *error only when error is non-null; every refusal returns nullptr.
    auto refuse = [error](std::string why) -> std::unique_ptr<Character> {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    // Checked on the raw bytes before the u32 read, since this signature is eight bytes long.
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
    // 36 bytes: the 4-byte signature plus four 8-byte locators, so the header locator reads below
    // cannot run short.
    if (bytes.size() < 36)
        return refuse("truncated file: header");

    auto character = std::make_unique<Character>();
    Parser p(bytes);
    Locator infoLoc, animLoc, imageLoc, audioLoc;
    std::vector<Locator> images, sounds;
    // The four header locators must be read in this order from the same reader. && stops at the
    // first false, and p.error() then holds that step's reason.
    const bool ok = p.locator(header, &infoLoc, "character info") &&
                    p.locator(header, &animLoc, "animation list") &&
                    p.locator(header, &imageLoc, "image list") && p.locator(header, &audioLoc, "audio list") &&
                    p.characterInfo(infoLoc, &character->info, &character->states) &&
                    p.animations(animLoc, &character->animations) && p.blobList(imageLoc, &images, "image") &&
                    p.blobList(audioLoc, &sounds, "audio");
    if (!ok)
        return refuse(p.error());

    // Only locators go into the store here; nothing is decoded.
    detail::Store& store = character->store();
    store.images.resize(images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        store.images[i].locator = images[i];
    store.sounds.resize(sounds.size());
    for (std::size_t i = 0; i < sounds.size(); ++i)
        store.sounds[i].locator = sounds[i];
    // Moved last. The locators stay valid because they are offsets into these same bytes.
    store.file = std::move(bytes);
    return character;
}

// Checks existence, file type and size before opening, so an oversized file is refused without
// being read. Passing ec keeps the filesystem calls from throwing.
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
    // 256u << 20 = 268435456 bytes.
    if (size > kMaxFileBytes)
        return refuse("not an Agent character file: too large");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refuse("cannot open " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file that shrank meanwhile is read as far as it goes, and then refused as truncated.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // bad() rather than fail(): a short read sets eof and failbit, the resize above has already
    // handled it, and readCharacter then refuses the shortened buffer.
    if (in.bad())
        return refuse("cannot read " + path);
    return readCharacter(std::move(bytes), error);
}

// Collects every dangling reference, one message each, instead of stopping at the first. Image,
// overlay image, sound and branch indices are checked against the store and frame counts; return
// and state animation names are checked through findAnimation.
std::vector<std::string> findReferenceProblems(const Character& character)
{
    std::vector<std::string> problems;
    const std::size_t images = character.imageCount();
    const std::size_t sounds = character.soundCount();
    for (const Animation& a : character.animations) {
        const std::size_t frames = a.frames.size();
        auto where = [&](std::size_t f) { return "animation " + a.name + " frame " + std::to_string(f) + ": "; };
        // An empty return animation name is not reported.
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
            // The sign is checked before the cast, so -1 is skipped instead of becoming a huge
            // size_t.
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
