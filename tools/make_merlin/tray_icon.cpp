/*
 * Builds Merlin's tray icon as two raw 16×16 device-independent bitmaps, a 4-bit colour image and
 * a 1-bit transparency mask. The face is painted directly at icon size into an ARGB image, each
 * opaque pixel is mapped to the icon's own 16-colour table, and the rows are written bottom-up
 * after a BITMAPINFOHEADER and colour table built from little-endian helpers.
 */
#include "tray_icon.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <limits>

namespace {

constexpr int kSize = 16;

// The icon's own 16 colours, picked from Merlin's materials.
const QRgb kIconColors[16] = {
    0xff000000, 0xff1c1430, 0xff34186c, 0xff6a38b0, 0xffa074e0, 0xffe8b028, 0xfffff0a0, 0xfff0b898,
    0xffc88468, 0xffe0606c, 0xfff4f4f8, 0xffa8a8b8, 0xff3454bc, 0xff1a246c, 0xff40d0f8, 0xff8c5428,
};

// Writes the value little-endian, low byte first, as the bitmap format requires.
void put16(std::vector<std::uint8_t>& b, unsigned v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, unsigned v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// BITMAPINFOHEADER followed by the colour table.
std::vector<std::uint8_t> dibHeader(int bitCount, const std::vector<QRgb>& colors, int stride)
{
    // Fields in order: header size 40, width, height, one plane, bits per pixel, compression,
    // image byte size, then resolution and colour counts left at zero.
    std::vector<std::uint8_t> b;
    put32(b, 40);
    put32(b, kSize);
    put32(b, kSize);
    put16(b, 1);
    put16(b, unsigned(bitCount));
    put32(b, 0);  // uncompressed
    put32(b, unsigned(stride * kSize));
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    // Each table entry is stored blue, green, red and a zero reserved byte.
    for (QRgb c : colors) {
        b.push_back(std::uint8_t(qBlue(c)));
        b.push_back(std::uint8_t(qGreen(c)));
        b.push_back(std::uint8_t(qRed(c)));
        b.push_back(0);
    }
    return b;
}

// Weighted squared distance with green weighted most; on a tie the lower index is kept.
int nearestIconColor(QRgb c)
{
    int best = 0;
    long bestDist = std::numeric_limits<long>::max();
    for (int i = 0; i < 16; ++i) {
        const long dr = qRed(c) - qRed(kIconColors[i]), dg = qGreen(c) - qGreen(kIconColors[i]),
                   db = qBlue(c) - qBlue(kIconColors[i]);
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

} // namespace

acs::TrayIcon merlinTrayIcon()
{
    // Drawn for 16 pixels rather than shrunk from the big drawing, which turns to mud.
    QImage face(kSize, kSize, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    {
        // Shapes are painted in order and each covers the ones before, so the hat is drawn over
        // the top of the face and the details last.
        QPainter p(&face);
        p.setPen(QColor(kIconColors[1]));
        p.setBrush(QColor(kIconColors[10]));
        p.drawPolygon(QPolygon({QPoint(3, 10), QPoint(12, 10), QPoint(8, 15)}));  // beard
        p.setBrush(QColor(kIconColors[7]));
        p.drawEllipse(QRect(4, 6, 8, 6));  // face
        p.setBrush(QColor(kIconColors[3]));
        p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(12, 6), QPoint(9, 0), QPoint(6, 1)}));  // hat
        p.fillRect(QRect(1, 6, 14, 1), QColor(kIconColors[2]));  // brim
        p.fillRect(QRect(4, 5, 8, 1), QColor(kIconColors[5]));   // gold band
        p.fillRect(QRect(6, 8, 1, 1), QColor(kIconColors[1]));   // eyes
        p.fillRect(QRect(9, 8, 1, 1), QColor(kIconColors[1]));
        p.fillRect(QRect(7, 9, 2, 2), QColor(kIconColors[9]));   // nose
        p.fillRect(QRect(5, 11, 6, 1), QColor(kIconColors[10])); // moustache
    }
    const int colorStride = 8;  // 16 pixels at 4 bits, already a multiple of 4 bytes
    const int maskStride = 4;   // 16 bits padded to 4 bytes
    std::vector<std::uint8_t> color = dibHeader(4, std::vector<QRgb>(std::begin(kIconColors), std::end(kIconColors)), colorStride);
    std::vector<std::uint8_t> mask = dibHeader(1, {0xff000000, 0xffffffff}, maskStride);
    // Rows are emitted from the bottom of the image up, the order the bitmap expects for a
    // positive height.
    for (int y = kSize - 1; y >= 0; --y) {  // bottom-up rows
        std::uint8_t colorRow[colorStride] = {};
        std::uint8_t maskRow[maskStride] = {};
        for (int x = 0; x < kSize; ++x) {
            const QRgb px = face.pixel(x, y);
            const bool opaque = qAlpha(px) >= 128;
            const int index = opaque ? nearestIconColor(px) : 0;
            // Two pixels share a byte, even x in the high nibble; x = 5 lands in byte 2's low
            // nibble.
            colorRow[x / 2] |= std::uint8_t(x % 2 ? index : index << 4);
            // A set mask bit marks a transparent pixel, leftmost pixel in the top bit; x = 9 sets
            // 0x40 in byte 1. Those pixels also carry colour index 0.
            if (!opaque)
                maskRow[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
        color.insert(color.end(), colorRow, colorRow + colorStride);
        mask.insert(mask.end(), maskRow, maskRow + maskStride);
    }
    return {std::move(mask), std::move(color)};
}
