/*
 * Makes the picture for a character's notification-area icon. Each packed DIB of the stored tray
 * icon gets a 14-byte BMP file header so Qt can decode it. The colour image then turns transparent
 * wherever the AND mask is light. Without a readable icon, the first frame of RestPose is
 * rendered, or else the first frame of the first animation that has frames. That frame is trimmed
 * to its opaque pixels and scaled to kTraySize.
 */
#include "character/core/tray_image.h"

#include "character/acs/acs_file.h"
#include "character/acs/acs_qimage.h"
#include "character/acs/acs_render.h"

#include <QByteArray>
#include <QtEndian>

namespace {

// A packed DIB becomes a BMP file once a file header tells where its pixels start.
QImage readPackedDib(const std::vector<std::uint8_t>& dib)
{
    // 40 bytes is the smallest BITMAPINFOHEADER; bit count sits at offset 14, compression at 16
    // and colours used at 32.
    if (dib.size() < 40)
        return {};
    const auto* p = dib.data();
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    const quint16 bitCount = qFromLittleEndian<quint16>(p + 14);
    const quint32 compression = qFromLittleEndian<quint32>(p + 16);
    const quint32 coloursUsed = qFromLittleEndian<quint32>(p + 32);
    // Only uncompressed bitmaps (compression 0) with 1 to 32 bits per pixel are taken.
    if (headerSize < 40 || headerSize > dib.size() || compression != 0 || bitCount == 0 || bitCount > 32)
        return {};
    // Palette entries: colours used when given, else 2^bitCount up to 8 bits, else none. A 4-bit
    // DIB with a 40-byte header puts its pixels at 14+40+64 = 118.
    const quint32 colours = coloursUsed ? coloursUsed : (bitCount <= 8 ? 1u << bitCount : 0u);
    const quint64 pixelsAt = 14 + quint64(headerSize) + quint64(colours) * 4;
    // The pixel offset must fall inside the file built from the 14-byte header and the DIB.
    if (pixelsAt > dib.size() + 14)
        return {};
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // File size at offset 2 and pixel offset at 10, as the BMP file header lays them out.
    qToLittleEndian<quint32>(quint32(dib.size() + 14), file.data() + 2);
    qToLittleEndian<quint32>(quint32(pixelsAt), file.data() + 10);
    file.append(reinterpret_cast<const char*>(dib.data()), qsizetype(dib.size()));
    return QImage::fromData(file, "BMP");
}

}  // namespace

QImage trayIconImage(const acs::TrayIcon& icon)
{
    const QImage colour = readPackedDib(icon.colorDib);
    const QImage mask = readPackedDib(icon.maskDib);
    if (colour.isNull() || mask.isNull())
        return {};
    QImage out = colour.convertToFormat(QImage::Format_ARGB32);
    // An icon's AND mask may be stored twice as high (mask over an empty XOR half): the
    // bottom-up rows put the mask's own rows at the end of the decoded image.
    const int maskTop = mask.height() >= 2 * out.height() ? mask.height() - out.height() : 0;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const bool transparent = x < mask.width() && maskTop + y < mask.height()
                && qGray(mask.pixel(x, maskTop + y)) > 127;
            if (transparent)
                row[x] = qRgba(0, 0, 0, 0);
        }
    }
    return out;
}

QImage characterTrayImage(const acs::Character& character)
{
    if (character.info.trayIcon) {
        if (QImage own = trayIconImage(*character.info.trayIcon); !own.isNull())
            return own;
    }
    // Fallback when the character has no tray icon or it cannot be read.
    const acs::Animation* rest = character.findAnimation("RestPose");
    if (!rest || rest->frames.empty()) {
        rest = nullptr;
        for (const acs::Animation& a : character.animations) {
            if (!a.frames.empty()) {
                rest = &a;
                break;
            }
        }
    }
    if (!rest)
        return {};
    QImage frame = acs::toQImage(acs::renderFrame(character, rest->frames.front()));
    // Trim the empty margin, so the figure fills the icon.
    int left = frame.width(), top = frame.height(), right = -1, bottom = -1;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qAlpha(frame.pixel(x, y)) > 0) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    if (right >= left)
        frame = frame.copy(left, top, right - left + 1, bottom - top + 1);
    // Keeps the aspect: a trimmed 64x32 figure becomes 32x16.
    return frame.scaled(kTraySize, kTraySize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
