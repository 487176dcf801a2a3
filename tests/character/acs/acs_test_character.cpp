/*
 * Builds small characters and media in memory for tests. makeWav serialises 16-bit mono PCM
 * samples as a RIFF WAVE byte vector. imageFromRows turns rows of digit characters into
 * palette-index images. makeTestCharacter adds images and one sound through addImage and addSound,
 * then builds animations that refer to them by position. Image indexes 0 to 3 and sound 0
 * therefore depend on the order of those calls. The animation names are mixed case, while the
 * return animation and the state lists refer to them in upper case.
 */
#include "acs_test_character.h"

#include <cstring>
#include <string>

namespace acs::test {

namespace {

// Appends v little-endian, lowest byte first, so 0x12345678 becomes the bytes 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

// Copies exactly four characters and no terminator, so every tag passed here must have at least
// four characters.
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

// Writes a 44-byte header and then the samples. The RIFF size counts everything after its own
// field: 36 header bytes plus the data. Six samples give 12 data bytes and a RIFF size of 48.
std::vector<std::uint8_t> makeWav(int sampleRate, const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> wav;
    // Each sample takes two bytes, and the product is narrowed to 32 bits.
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    putTag(wav, "RIFF");
    put32(wav, 36 + dataBytes);
    putTag(wav, "WAVE");
    putTag(wav, "fmt ");
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, std::uint32_t(sampleRate));
    // The byte rate is the sample rate times two bytes per frame, so 11025 gives 22050; the block
    // align of 2 and the 16 bits per sample follow.
    put32(wav, std::uint32_t(sampleRate * 2));
    put16(wav, 2);
    put16(wav, 16);
    putTag(wav, "data");
    put32(wav, dataBytes);
    for (std::int16_t s : samples)
        put16(wav, std::uint16_t(s));
    return wav;
}

// The height is the number of rows and the width is the length of the first row. Only that many
// characters are read from each later row, so no row may be shorter. Each digit becomes its value
// as a palette index, so '3' gives 3. An empty list gives a 0 x 0 image with no pixels.
Image imageFromRows(const std::vector<const char*>& rows)
{
    Image image;
    image.height = std::uint16_t(rows.size());
    image.width = rows.empty() ? 0 : std::uint16_t(std::strlen(rows[0]));
    for (const char* row : rows)
        for (std::size_t x = 0; x < image.width; ++x)
            image.pixels.push_back(std::uint8_t(row[x] - '0'));
    return image;
}

Character makeTestCharacter()
{
    Character c;
    CharacterInfo& info = c.info;
    info.id = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    info.width = 32;
    info.height = 24;
    // Index 3 is the transparent one, so every '3' digit in the rows below is a hole or an outside
    // pixel.
    info.transparentIndex = 3;
    info.flags = kFlagStandardAnimationSet | kFlagVoiceEnabled | kFlagBalloonEnabled;
    info.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {255, 0, 255}, {0, 0, 255}};
    VoiceInfo voice;
    voice.engineId = {0xCA141FD0, 0xAC7F, 0x11D1, {0x97, 0xA3, 0x00, 0x60, 0x08, 0x27, 0x31, 0x34}};
    voice.speed = 157;
    voice.pitch = 100;
    voice.langId = 0x0407;
    voice.gender = 2;
    voice.style = "Business";
    info.voice = voice;
    BalloonInfo balloon;
    balloon.textColor = {1, 2, 3};
    balloon.fontWeight = 700;
    balloon.italic = true;
    info.balloon = balloon;
    info.trayIcon = TrayIcon{{1, 2, 3}, {4, 5, 6, 7}};
    // Two languages; the second has non-ASCII UTF-8 text, and the round-trip test compares its
    // bytes after reading it back under 0x0407.
    info.localized = {{0x0409, "Tester", "A test character", "extra^^text"},
                      {0x0407, "Prüfer", "Eine Testfigur \xF0\x9F\x98\x80", ""}};

    // 0: body with a transparent hole; 1: closed mouth; 2: open mouth; 3: larger than the frame.
    c.addImage(imageFromRows({"11111111", "11333311", "11333311", "11111111", "11111111", "11111111"}));
    // Its non-transparent pixels fill columns 1 to 3 of both rows, which gives the bound whose
    // centre the overlays store.
    c.addImage(imageFromRows({"3000", "3003"}));
    c.addImage(imageFromRows({"3443", "4224", "3443"}));
    Image big;
    big.width = 40;
    big.height = 30;
    // All 40 x 30 pixels are green, so the image overflows the 32 x 24 frame on both axes.
    big.pixels.assign(40 * 30, 2);
    c.addImage(big);
    // Six samples, including both 16-bit extremes, so the round trip checks that no sample is
    // clipped or sign-flipped.
    c.addSound(makeWav(11025, {0, 1000, -1000, 32767, -32768, 5}));

    Animation rest;
    rest.name = "RestPose";
    Frame restFrame;
    restFrame.images = {{0, 2, 3}};
    restFrame.duration = 10;
    MouthOverlay closed;
    closed.type = MouthType::Closed;
    closed.image = 1;
    closed.x = 4;
    closed.y = 5;
    // The centre of the closed mouth's opaque bound (1, 0)-(4, 2), as the writer stores it.
    closed.centerX = 2;
    closed.centerY = 1;
    // wide and onTop are copies of closed, so they keep its centre 2, 1, which the writer test
    // expects back on every overlay.
    MouthOverlay wide = closed;
    wide.type = MouthType::Wide1;
    wide.image = 2;
    wide.y = 4;
    MouthOverlay onTop = closed;
    onTop.type = MouthType::Narrow;
    onTop.replaceTopImage = false;
    onTop.x = 20;
    restFrame.overlays = {closed, wide, onTop};
    rest.frames = {restFrame};

    Animation wave;
    wave.name = "Wave";
    wave.transition = Transition::ExitBranches;
    Frame w0;
    w0.images = {{1, 0, 0}, {0, 0, 0}};
    w0.sound = 0;
    w0.exitBranch = 2;
    // Each branch is a target frame and a percentage: frame 1 with 30 and frame 2 with 70, which
    // add up to 100.
    w0.branches = {{1, 30}, {2, 70}};
    Frame w1;
    // Negative offsets place the oversized image partly above and to the left of the frame.
    w1.images = {{3, -4, -3}};
    w1.duration = 0;
    Frame w2;
    w2.exitBranch = kNoExitBranchFinal;
    wave.frames = {w0, w1, w2};

    Animation show;
    show.name = "Show";
    show.transition = Transition::ReturnAnimation;
    // Written in upper case although the animation is named RestPose; changing it to an unknown
    // name makes the writer refuse the character.
    show.returnAnimation = "RESTPOSE";
    Frame s0;
    s0.images = {{0, 30, 20}};
    show.frames = {s0};

    c.animations = {rest, wave, show};
    c.states = {{"SPEAKING", {"RESTPOSE"}}, {"SHOWING", {"SHOW"}}, {"IDLINGLEVEL1", {"WAVE", "RESTPOSE"}}};
    return c;
}

}  // namespace acs::test
