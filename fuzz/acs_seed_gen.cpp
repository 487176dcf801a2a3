// acs_seed_gen DIR [WAV...]: writes small characters made with the writer (reader corpus)
// into DIR/reader, one of them carrying the given sounds, image codec streams into
// DIR/decompress and a PCM sound into DIR/sound.

#include "acs_test_character.h"
#include "character/acs/acs_compression.h"
#include "character/acs/acs_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Writes the bytes in one call and reports the stream's state afterwards, so a file that could not
// be opened or a short write both come back as false.
bool save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: acs_seed_gen DIR [WAV...]\n");
        return 1;
    }
    // The three subfolders match the corpora of the reader, decompress and sound fuzz targets;
    // create_directories without an error code throws if a folder cannot be made.
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir / "reader");
    std::filesystem::create_directories(dir / "decompress");
    std::filesystem::create_directories(dir / "sound");

    // Every argument after DIR is read whole as raw bytes; a path that cannot be opened gives an
    // empty vector rather than stopping the run.
    std::vector<std::vector<std::uint8_t>> sounds;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        sounds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each variant starts from a fresh test character and changes one aspect of it before writing.
    // "full" leaves it as made, so every other seed differs from it in one respect.
    const std::vector<std::pair<const char*, std::function<void(acs::Character&)>>> variants = {
        {"full", [](acs::Character&) {}},
        {"no_voice_no_balloon",
         [](acs::Character& c) {
             c.info.voice.reset();
             c.info.balloon.reset();
             c.info.trayIcon.reset();
         }},
        {"voice_without_extra", [](acs::Character& c) { c.info.voice->hasExtraData = false; }},
        {"overlay_region", [](acs::Character& c) { c.animations[0].frames[0].overlays[0].region = {{1, 2, 3}}; }},
        {"sounds",
         [&sounds](acs::Character& c) {
             // Each sound is added in turn and assigned to the first frame, so with several WAVs
             // that frame ends up with the last one's result; with none given the frame keeps its
             // sound from the test character.
             for (const std::vector<std::uint8_t>& wav : sounds)
                 c.animations[0].frames[0].sound = c.addSound(wav);
         }},
        {"empty",
         [](acs::Character& c) {
             // The whole character is replaced by a default one, with only its size set to 4 by 4.
             c = acs::Character();
             c.info.width = c.info.height = 4;
         }},
    };
    // Counts failed writes and saves; any failure makes the exit code 1, but the remaining seeds
    // are still written.
    int failures = 0;
    for (const auto& [name, change] : variants) {
        acs::Character c = acs::test::makeTestCharacter();
        change(c);
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!acs::writeCharacter(c, &bytes, &error) || !save(dir / "reader" / (std::string(name) + ".acs"), bytes)) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            ++failures;
        }
    }

    const acs::Character c = acs::test::makeTestCharacter();
    for (std::size_t i = 0; i < c.imageCount(); ++i) {
        const acs::Image& image = *c.image(i);
        // Same layout the decompress target reads: two little-endian size bytes, then the
        // compressed stream. For 1000 pixels the prefix is 0xE8, 0x03.
        std::vector<std::uint8_t> seed = {std::uint8_t(image.pixels.size()), std::uint8_t(image.pixels.size() >> 8)};
        const std::vector<std::uint8_t> packed = acs::compress(image.pixels);
        seed.insert(seed.end(), packed.begin(), packed.end());
        failures += !save(dir / "decompress" / ("image" + std::to_string(i)), seed);
    }
    // Six samples at 11025 Hz, including both 16-bit extremes, 32767 and -32768.
    failures += !save(dir / "sound" / "pcm.wav", acs::test::makeWav(11025, {0, 1000, -1000, 32767, -32768, 5}));
    return failures ? 1 : 0;
}
