// make-merlin OUTPUT.acs [--preview DIR]
// Draws and encodes Lexorama's default character. With --preview it also reads the
// written file back and saves one film strip per animation as PNG, for looking at.

#include "character/acs/acs_file.h"
#include "character/acs/acs_render.h"
#include "character/acs/acs_writer.h"
#include "character_builder.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <exception>

namespace {

// Reads back the file that was just written, so the preview shows what the encoder actually stored
// rather than the in-memory character. Returns false only when that read fails.
bool writePreview(const std::string& acsPath, const QString& dir)
{
    std::string error;
    const std::unique_ptr<acs::Character> c = acs::readCharacterFile(acsPath, &error);
    if (!c) {
        std::fprintf(stderr, "make-merlin: cannot read back %s: %s\n", acsPath.c_str(), error.c_str());
        return false;
    }
    QDir().mkpath(dir);
    const int w = c->info.width, h = c->info.height;
    for (const acs::Animation& a : c->animations) {
        const int n = int(a.frames.size());
        // Uses at least one frame of width, so an animation with no frames still gets a valid,
        // empty strip. The height is doubled to give two rows.
        QImage strip(std::max(1, n) * w, h * 2, QImage::Format_ARGB32);
        // Top row on transparency (for compositing onto any background), bottom row on dark.
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        p.fillRect(0, h, strip.width(), h, QColor(0x20, 0x20, 0x28));
        for (int i = 0; i < n; ++i) {
            const acs::RgbaImage frame = acs::renderFrame(*c, a.frames[i]);
            // The QImage wraps the RGBA buffer of frame without copying it. Both q and frame are
            // used only within this iteration.
            const QImage q(frame.pixels.data(), frame.width, frame.height, frame.width * 4, QImage::Format_RGBA8888);
            p.drawImage(i * w, 0, q);
            p.drawImage(i * w, h, q);
        }
        p.end();
        strip.save(dir + "/" + QString::fromStdString(a.name) + ".png");
        // Only the first frame that has overlays gets a sheet, showing each mouth type side by
        // side; the break below ends the search.
        for (const acs::Frame& f : a.frames) {
            if (f.overlays.empty())
                continue;
            QImage mouths(acs::kMouthTypeCount * w, h, QImage::Format_ARGB32);
            mouths.fill(Qt::transparent);
            QPainter mp(&mouths);
            for (int t = 0; t < acs::kMouthTypeCount; ++t) {
                const acs::RgbaImage frame = acs::renderFrame(*c, f, acs::MouthType(t));
                mp.drawImage(t * w, 0, QImage(frame.pixels.data(), frame.width, frame.height, frame.width * 4, QImage::Format_RGBA8888));
            }
            mp.end();
            mouths.save(dir + "/" + QString::fromStdString(a.name) + "_mouths.png");
            break;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 signals a usage error, and 1 signals a failure to build, write or preview.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-merlin OUTPUT.acs [--preview DIR]\n");
        return 2;
    }
    const std::string output = argv[1];
    std::string error;
    acs::Character merlin;
    try {
        // buildMerlin throws when a speaking frame shows no mouth, so its message is reported
        // here.
        merlin = buildMerlin();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-merlin: %s\n", e.what());
        return 1;
    }
    if (!acs::writeCharacterFile(merlin, output, &error)) {
        std::fprintf(stderr, "make-merlin: %s\n", error.c_str());
        return 1;
    }
    // The preview is considered only when both the flag and a directory follow the output path;
    // any other extra arguments are ignored.
    if (argc >= 4 && QString::fromLocal8Bit(argv[2]) == "--preview")
        return writePreview(output, QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    return 0;
}
