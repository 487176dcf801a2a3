// lexorama-acs: inspect, render and check Agent 2.0 character files (*.acs).
//   lexorama-acs info FILE [--lang LANGID]
//   lexorama-acs render FILE ANIMATION FRAME OUT.png [--mouth N]
//   lexorama-acs check FILE
// Exit codes: 0 fine, 1 something failed (decoding, arguments, output), 2 file refused.

#include "character/acs/acs_file.h"
#include "character/acs/acs_qimage.h"
#include "character/acs/acs_render.h"
#include "character/acs/acs_sound.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Exit status for bad arguments, unknown animations, unwritable output and checks that found
// damage.
constexpr int kFailed = 1;
// Exit status only for a file that readCharacterFile could not load at all.
constexpr int kRefused = 2;

// Returns kFailed so every argument check can end with "return usage();".
int usage()
{
    std::fprintf(stderr,
                 "usage: lexorama-acs info FILE [--lang LANGID]\n"
                 "       lexorama-acs render FILE ANIMATION FRAME OUT.png [--mouth N]\n"
                 "       lexorama-acs check FILE\n");
    return kFailed;
}

// On failure, prints the path and the reader's reason to stderr and returns null; callers turn
// null into kRefused.
std::unique_ptr<acs::Character> load(const char* path)
{
    std::string error;
    std::unique_ptr<acs::Character> c = acs::readCharacterFile(path, &error);
    if (!c)
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return c;
}

// strtol with base 0 accepts decimal, 0x hex and leading-0 octal, so "0x0409" and "1033" give the
// same value. Empty text, trailing characters ("12x" stops at 'x'), negatives and anything above
// max are rejected.
bool parseNumber(const char* text, long max, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text, &end, 0);
    return end != text && *end == '\0' && *value >= 0 && *value <= max;
}

int info(int argc, char** argv)
{
    // Without --lang, the name and description are looked up for language 0x0409.
    long langId = 0x0409;
    if (argc == 5 && std::strcmp(argv[3], "--lang") == 0) {
        if (!parseNumber(argv[4], 0xFFFF, &langId))
            return usage();
    } else if (argc != 3) {
        return usage();
    }
    const auto c = load(argv[2]);
    if (!c)
        return kRefused;
    // A language the file lacks gives null, and the name and description then print as empty
    // strings.
    const acs::LocalizedInfo* text = c->localizedInfo(std::uint16_t(langId));
    std::printf("Name: %s\n", text ? text->name.c_str() : "");
    std::printf("Description: %s\n", text ? text->description.c_str() : "");
    std::printf("Size: %u x %u\n", c->info.width, c->info.height);
    std::printf("Animations: %zu\n", c->animations.size());
    std::printf("Images: %zu\n", c->imageCount());
    std::printf("Sounds: %zu\n", c->soundCount());
    if (c->info.voice)
        std::printf("Voice language: 0x%04X\n", c->info.voice->langId);
    std::printf("States:");
    for (const acs::State& s : c->states)
        std::printf(" %s", s.name.c_str());
    std::printf("\n");
    for (const acs::Animation& a : c->animations)
        std::printf("  %s: %zu frames\n", a.name.c_str(), a.frames.size());
    return 0;
}

int render(int argc, char** argv)
{
    // A mouth of -1 means the frame is rendered without a mouth overlay.
    long frameIndex = 0, mouth = -1;
    if (argc == 8 && std::strcmp(argv[6], "--mouth") == 0) {
        // Capped at kMouthTypeCount - 1, so the cast to MouthType below stays within the mouth
        // types.
        if (!parseNumber(argv[7], acs::kMouthTypeCount - 1, &mouth))
            return usage();
    } else if (argc != 6) {
        return usage();
    }
    // Only a coarse bound here; the real limit, the animation's frame count, is checked after
    // loading.
    if (!parseNumber(argv[4], 0xFFFF, &frameIndex))
        return usage();
    const auto c = load(argv[2]);
    if (!c)
        return kRefused;
    const acs::Animation* animation = c->findAnimation(argv[3]);
    if (!animation) {
        std::fprintf(stderr, "no animation %s\n", argv[3]);
        return kFailed;
    }
    if (std::size_t(frameIndex) >= animation->frames.size()) {
        std::fprintf(stderr, "animation %s has %zu frames\n", animation->name.c_str(), animation->frames.size());
        return kFailed;
    }
    const acs::Frame& frame = animation->frames[std::size_t(frameIndex)];
    std::optional<acs::MouthType> mouthType;
    if (mouth >= 0) {
        mouthType = acs::MouthType(mouth);
        // A frame without that mouth only warns; the frame is still rendered.
        if (!frame.overlay(*mouthType))
            std::fprintf(stderr, "warning: frame %ld has no mouth %ld\n", frameIndex, mouth);
    }
    bool complete = true;
    const acs::RgbaImage image = acs::renderFrame(*c, frame, mouthType, &complete);
    // The PNG is written before complete is tested, so a partly decoded frame still lands on disk
    // while the exit status reports the failure.
    if (!acs::toQImage(image).save(QString::fromLocal8Bit(argv[5]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[5]);
        return kFailed;
    }
    if (!complete) {
        std::fprintf(stderr, "some images of the frame could not be decoded\n");
        return kFailed;
    }
    return 0;
}

int check(int argc, char** argv)
{
    if (argc != 3)
        return usage();
    const auto c = load(argv[2]);
    if (!c)
        return kRefused;
    // failures counts damage and sets the exit status; sounds that only lack a decoder go to
    // undecoded and leave the status at 0.
    int failures = 0;
    for (std::size_t i = 0; i < c->imageCount(); ++i) {
        // An image fails when either its pixels or its region cannot be obtained; imageError gives
        // the reason.
        if (!c->image(i) || !c->imageRegion(i)) {
            std::fprintf(stderr, "image %zu: %s\n", i, c->imageError(i).c_str());
            ++failures;
        }
    }
    std::size_t undecoded = 0;
    for (std::size_t i = 0; i < c->soundCount(); ++i) {
        if (c->soundPcm(i))
            continue;
        // A format no library here decodes is no damage: the character plays without it.
        const std::optional<std::uint16_t> tag = acs::wavFormatTag(*c->sound(i));
        // When no format tag can be read, the default WavCodec is used and the test below sends
        // the sound to the failure branch.
        const acs::WavCodec codec = tag ? acs::wavCodec(*tag) : acs::WavCodec{};
        if (tag && codec.decoder == acs::SoundDecoder::None) {
            std::fprintf(stderr, "sound %zu: format 0x%04X (%s) has no decoder here; it stays silent\n", i,
                         unsigned(*tag), codec.name.c_str());
            ++undecoded;
            continue;
        }
        std::fprintf(stderr, "sound %zu: %s\n", i, c->soundError(i).c_str());
        ++failures;
    }
    for (const std::string& problem : acs::findReferenceProblems(*c)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        ++failures;
    }
    std::printf("%zu animations, %zu images, %zu sounds: %s", c->animations.size(), c->imageCount(),
                c->soundCount(), failures ? "FAILED" : "ok");
    if (undecoded)
        std::printf(", %zu without a decoder", undecoded);
    std::printf("\n");
    return failures ? kFailed : 0;
}

}  // namespace

// Every command needs at least a command word and FILE; anything else, including an unknown
// command, prints usage.
int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    if (command == "info")
        return info(argc, argv);
    if (command == "render")
        return render(argc, argv);
    if (command == "check")
        return check(argc, argv);
    return usage();
}
