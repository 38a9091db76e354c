// GIF pictures: the variable-length LZW code the format packs its pixels
// with, and a GIF89a writer of one frame. A picture of at most 256 colours
// keeps them exactly; a richer one gets a median-cut palette.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace lum {

// The code stream of indices (each below 1 << minCodeSize) as GIF packs it:
// a clear code first, codes from minCodeSize + 1 up to 12 bits, least
// significant bit first, a clear code when the table is full, and the end
// code. The bytes are not yet cut into sub-blocks.
QByteArray GifLzwEncode(const uint8_t* indices, size_t count, int minCodeSize);

// A palette of at most maxColors entries and every pixel's index into it.
struct TGifIndexedImage {
    std::vector<QRgb> palette;
    std::vector<uint8_t> indices;  // width x height, row by row
};
// Exact when the picture has at most maxColors colours, else median cut;
// maxColors 2 gives a black-and-white picture.
TGifIndexedImage GifQuantize(const QImage& image, int maxColors = 256);

// A whole GIF89a file of one frame. monochrome writes two colours.
QByteArray EncodeGif(const QImage& image, bool monochrome = false);

}  // namespace lum
