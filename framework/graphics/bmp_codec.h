// Device-independent bitmaps: the BMP file form and the packed form inside
// metafile records, at 1, 4, 8, 15, 16, 24 and 32 bits per pixel.
#pragma once

#include <QByteArray>
#include <QImage>

namespace lum {

struct TDib {
    QByteArray info;  // header, masks and colour table
    QByteArray bits;  // pixel rows, bottom row first, each padded to 4 bytes
};

// Largest bitmap we decode, in pixels; bigger ones are refused, not allocated.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;

// EInvalidGraphic when the data is not a bitmap we can read. bitsPerPixel,
// when given, receives the stored depth (15 for 5-5-5 16-bit pixels).
QImage DecodeDib(const char* info, qsizetype infoSize, const char* bits, qsizetype bitsSize, int* bitsPerPixel = nullptr);
QImage DecodeBmp(const QByteArray& file, int* bitsPerPixel = nullptr);

// bitsPerPixel is one of 1, 4, 8, 15, 16, 24, 32; anything else is EInvalidGraphicOperation.
TDib EncodeDib(const QImage& image, int bitsPerPixel);
QByteArray EncodeBmp(const QImage& image, int bitsPerPixel);

}  // namespace lum
