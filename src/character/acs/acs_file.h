#pragma once

// The in-memory model of a Microsoft Agent 2.0 character (*.acs) and its reader.
//
// A Character is plain data (info, states, animations with their frames) plus two
// indexed stores: images (W x H palette indexes, top-down rows, no padding) and
// sounds (complete RIFF WAVE files, as stored). A Character read from a file keeps
// the file bytes and decodes an image, its region or a sound on first request,
// caching the result; one built in memory (for the writer) holds them directly.
//
// Indexes inside frames (images, sounds, branch and exit targets) and the names in
// states and return animations are kept as stored: the reader refuses broken
// structure, not dangling references (findReferenceProblems() lists those, and the
// writer refuses them). Users look things up through image(), sound() and
// findAnimation(), which return nullptr for anything missing.
//
// Text is UTF-8 in the model; the file stores UTF-16LE. Unpaired surrogates are kept
// as three-byte sequences (WTF-8) so that a file reads back and writes out unchanged.
//
// Usage:
//   std::string error;
//   std::unique_ptr<acs::Character> c = acs::readCharacterFile(path, &error);
//   if (!c) { /* error says why: not Agent 2.0, truncated, ... */ }
//   const acs::Animation* a = c->findAnimation("Greet");
//   acs::RgbaImage frame = acs::renderFrame(*c, a->frames[0]);   // acs_render.h

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace acs {

inline constexpr std::uint16_t kNoSound = 0xFFFF;
inline constexpr std::int16_t kNoExitBranch = -1;
// Microsoft's own characters mark their final frames with this value; it also means "none".
inline constexpr std::int16_t kNoExitBranchFinal = -2;

// Character flag bits.
inline constexpr std::uint32_t kFlagVoiceDisabled = 0x10;
inline constexpr std::uint32_t kFlagVoiceEnabled = 0x20;
inline constexpr std::uint32_t kFlagBalloonDisabled = 0x100;
inline constexpr std::uint32_t kFlagBalloonEnabled = 0x200;
inline constexpr std::uint32_t kFlagBalloonStyleMask = 0x70000;
inline constexpr std::uint32_t kFlagStandardAnimationSet = 0x100000;

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    std::string toString() const;
    bool operator==(const Guid&) const = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct LocalizedInfo {
    std::uint16_t langId = 0x0409;  // Windows LANGID
    std::string name;
    std::string description;
    std::string extra;  // free text (Microsoft: two phrases separated by "^^")
    bool operator==(const LocalizedInfo&) const = default;
};

struct VoiceInfo {
    Guid engineId;  // SAPI 4 TTS engine
    Guid modeId;    // a particular voice of it
    std::uint32_t speed = 0xFFFFFFFF;  // 0xFFFFFFFF: engine default
    std::uint16_t pitch = 0xFFFF;      // 0xFFFF: engine default
    // The remaining fields are stored only when hasExtraData is set.
    bool hasExtraData = true;
    std::uint16_t langId = 0x0409;  // the TTS language
    std::string dialect;
    std::uint16_t gender = 0;  // 0 neutral, 1 female, 2 male
    std::uint16_t age = 30;
    std::string style;
    bool operator==(const VoiceInfo&) const = default;
};

struct BalloonInfo {
    std::uint8_t lines = 2;
    std::uint8_t charsPerLine = 32;
    Rgb textColor{0, 0, 0};
    Rgb backgroundColor{0xFF, 0xFF, 0xE1};
    Rgb borderColor{0, 0, 0};
    std::string fontName = "MS Sans Serif";
    std::int32_t fontHeight = -13;  // LOGFONT: negative = character height in pixels
    std::int32_t fontWeight = 400;
    bool italic = false;
    std::uint8_t unknown = 0;  // the byte after italic, 0 in every known file
    bool operator==(const BalloonInfo&) const = default;
};

// Two packed DIBs (BITMAPINFOHEADER, colour table, bottom-up rows), kept as stored.
struct TrayIcon {
    std::vector<std::uint8_t> maskDib;
    std::vector<std::uint8_t> colorDib;
    bool operator==(const TrayIcon&) const = default;
};

struct State {
    std::string name;                     // e.g. "SPEAKING", "IDLINGLEVEL1"
    std::vector<std::string> animations;  // animation names (compare case-insensitively)
    bool operator==(const State&) const = default;
};

enum class Transition : std::uint8_t {
    ReturnAnimation = 0,  // play returnAnimation when this one ends or is cut short
    ExitBranches = 1,     // follow the frames' exit branches when cut short
    None = 2,
};

enum class MouthType : std::uint8_t {
    Closed = 0,
    Wide1 = 1,
    Wide2 = 2,
    Wide3 = 3,
    Wide4 = 4,
    Medium = 5,
    Narrow = 6,
};
inline constexpr int kMouthTypeCount = 7;

struct FrameImage {
    std::uint32_t image = 0;  // index into the image store
    std::int16_t x = 0;       // top-left corner in the frame, y downwards
    std::int16_t y = 0;
    bool operator==(const FrameImage&) const = default;
};

struct Branch {
    std::uint16_t frame = 0;
    std::uint16_t probability = 0;  // percent; a frame's branches add up to at most 100
    bool operator==(const Branch&) const = default;
};

struct MouthOverlay {
    MouthType type = MouthType::Closed;
    bool replaceTopImage = true;  // true: replaces the frame's first image; false: drawn on top
    std::uint16_t image = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    // Centre of the closed-mouth image's opaque bound; the writer recomputes these.
    std::uint16_t centerX = 0;
    std::uint16_t centerY = 0;
    std::uint8_t unknown = 0;               // 0 in every known file
    std::optional<std::vector<std::uint8_t>> region;  // raw data block, never seen in real files
    bool operator==(const MouthOverlay&) const = default;
};

struct Frame {
    std::vector<FrameImage> images;  // top first: drawn from the last entry to the first
    std::uint16_t sound = kNoSound;  // index into the sound store
    std::uint16_t duration = 10;     // 1/100 s
    std::int16_t exitBranch = kNoExitBranch;  // frame index, or negative for none
    std::vector<Branch> branches;
    std::vector<MouthOverlay> overlays;

    const MouthOverlay* overlay(MouthType type) const;
    bool operator==(const Frame&) const = default;
};

struct Animation {
    std::string name;  // as applications use it (mixed case)
    Transition transition = Transition::None;
    std::string returnAnimation;  // only with Transition::ReturnAnimation
    std::vector<Frame> frames;
    bool operator==(const Animation&) const = default;
};

// W x H palette indexes, top-down rows without padding.
struct Image {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

// Right and bottom exclusive, top-down image coordinates.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

// An image's opaque pixels as Windows region rectangles: horizontal bands top to
// bottom, rectangles left to right, vertically adjacent bands with equal spans merged.
struct Region {
    Rect bound;  // all zeros when empty
    std::vector<Rect> rects;
    bool operator==(const Region&) const = default;
};

// The region of the pixels whose index differs from the transparent index.
Region regionFromPixels(const Image& image, std::uint8_t transparentIndex);

struct CharacterInfo {
    std::uint16_t versionMinor = 1;  // the file's first two u16 (1, 2 in every known file)
    std::uint16_t versionMajor = 2;
    Guid id;
    std::uint16_t width = 0;  // frame size in pixels
    std::uint16_t height = 0;
    std::uint8_t transparentIndex = 0;
    // kFlag*. The reader keeps the stored value; the writer sets the voice and balloon
    // bits from whether voice and balloon are present.
    std::uint32_t flags = kFlagStandardAnimationSet;
    std::uint16_t animationSetMajor = 2;
    std::uint16_t animationSetMinor = 0;
    std::optional<VoiceInfo> voice;
    std::optional<BalloonInfo> balloon;
    std::vector<Rgb> palette;  // up to 256 entries
    std::optional<TrayIcon> trayIcon;
    std::vector<LocalizedInfo> localized;
    bool operator==(const CharacterInfo&) const = default;
};

// Sound samples decoded from a frame's WAV (acs_sound.h).
struct Pcm {
    std::vector<std::int16_t> samples;  // interleaved
    int sampleRate = 0;
    int channels = 0;
};

namespace detail {
class Store;
}

class Character {
public:
    CharacterInfo info;
    std::vector<State> states;
    std::vector<Animation> animations;  // in file order

    Character();
    ~Character();
    Character(Character&&) noexcept;
    Character& operator=(Character&&) noexcept;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Name, description and extra for a Windows LANGID: the exact language, else the
    // same primary language, else English, else the first entry; nullptr when none.
    const LocalizedInfo* localizedInfo(std::uint16_t langId) const;

    // Case-insensitive; nullptr when absent.
    const Animation* findAnimation(std::string_view name) const;
    const State* findState(std::string_view name) const;

    std::size_t imageCount() const;
    // Decoded on first use and cached; nullptr when out of range or damaged
    // (imageError() says why). Safe to call from several threads.
    const Image* image(std::size_t index) const;
    // The region stored with the image (computed from the pixels for images added in
    // memory); nullptr when out of range or damaged.
    const Region* imageRegion(std::size_t index) const;
    std::string imageError(std::size_t index) const;

    std::size_t soundCount() const;
    // The complete RIFF WAVE file; nullptr when out of range.
    const std::vector<std::uint8_t>* sound(std::size_t index) const;
    // Decoded (acs_sound.h) on first use and cached; nullptr when undecodable
    // (soundError() says why).
    const Pcm* soundPcm(std::size_t index) const;
    std::string soundError(std::size_t index) const;

    // Building a character in memory (for the writer). Returns the new index. An image
    // whose pixel count is not width * height is kept as a damaged one (image() gives
    // nullptr, and the writer refuses the character).
    std::uint32_t addImage(Image image);
    std::uint16_t addSound(std::vector<std::uint8_t> wav);

    // Internal: used by the reader.
    detail::Store& store() { return *m_store; }

private:
    std::unique_ptr<detail::Store> m_store;
};

// Readers. On failure: nullptr and a reason in *error (when error is non-null), e.g.
// "Agent 1.5 character, not supported" or "truncated file: animation list out of bounds".
std::unique_ptr<Character> readCharacterFile(const std::string& path, std::string* error);
std::unique_ptr<Character> readCharacter(std::vector<std::uint8_t> bytes, std::string* error);

// Dangling references (image, sound, frame, animation indexes or names); empty when none.
std::vector<std::string> findReferenceProblems(const Character& character);

// Windows LANGID helpers.
inline constexpr std::uint16_t primaryLanguage(std::uint16_t langId) { return langId & 0x3FF; }

// Case-insensitive ASCII comparison, as the engine compares animation and state names.
bool namesEqual(std::string_view a, std::string_view b);
std::string toUpperAscii(std::string_view s);

}  // namespace acs
