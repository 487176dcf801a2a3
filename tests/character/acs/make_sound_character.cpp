// make_sound_character OUT.acs WAV...: the small test character with the given WAVE files
// as its sounds, one on each frame in turn, written with our writer.

#include "acs_test_character.h"
#include "character/acs/acs_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>

// Writes the test character with each given WAVE as an added sound, then puts these sounds on its
// frames in turn.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_sound_character OUT.acs WAV...\n");
        return 1;
    }
    acs::Character c = acs::test::makeTestCharacter();
    std::vector<std::uint16_t> sounds;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<std::uint8_t> wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // An empty read counts as a failure, whether the file is missing or simply empty.
        if (wav.empty()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        sounds.push_back(c.addSound(std::move(wav)));
    }
    std::size_t next = 0;
    // The frames across all animations cycle through the added sounds in order. With two files,
    // the five frames get the first, second, first, second and first.
    for (acs::Animation& a : c.animations)
        for (acs::Frame& f : a.frames)
            f.sound = sounds[next++ % sounds.size()];
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!acs::writeCharacter(c, &bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream state after the write decides the exit code, so a failed write returns 1.
    return out ? 0 : 1;
}
