// Character files: how fast Genie (the largest real character, 2 MB) opens and shows
// its first frame, how fast images decode, and what a loaded character costs in memory.

#include "bench.h"
#include "character/acs/acs_file.h"
#include "character/acs/acs_render.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

const std::string kGenie = std::string(LEXORAMA_FIXTURES_DIR) + "/acs/Genie.acs";

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double rssMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

LEXORAMA_BENCH(acs)
{
    // Memory first, before other loads leave freed heap behind: the increase over the
    // process after loading, then after decoding every image.
    const double before = rssMb();
    std::string error;
    auto c = acs::readCharacterFile(kGenie, &error);
    if (!c || c->animations.empty() || c->animations[0].frames.empty()) {
        std::fprintf(stderr, "acs bench: %s\n", error.c_str());
        return;
    }
    report("acs_rss_mb_after_load", rssMb() - before);

    const double start = nowMs();
    double pixels = 0;
    for (std::size_t i = 0; i < c->imageCount(); ++i)
        if (const acs::Image* image = c->image(i))
            pixels += double(image->pixels.size());
    const double seconds = (nowMs() - start) / 1000.0;
    report("acs_decode_mpixels_per_s", pixels / 1e6 / seconds);
    report("acs_rss_mb_after_decoding_all", rssMb() - before);
    c.reset();

    // Open and render the first frame of the first animation; the median of a few runs.
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) {
        const double t0 = nowMs();
        const auto genie = acs::readCharacterFile(kGenie, &error);
        const acs::RgbaImage frame = acs::renderFrame(*genie, genie->animations[0].frames[0]);
        runs.push_back(nowMs() - t0);
    }
    std::sort(runs.begin(), runs.end());
    report("acs_first_frame_ms", runs[runs.size() / 2]);
}
