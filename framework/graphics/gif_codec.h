// GIF pictures: the variable-length LZW code that GIF files carry their
// pixels in, the reading of a GIF file's first frame, and the writing of a
// GIF89a file of one frame (a picture of at most 256 colours keeps them
// exactly; a richer one gets a median-cut palette).
#pragma once

#include "framework/graphics/picture_budget.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lum {

namespace lzw {
// Codes are at most 12 bits wide: the table holds 4096 entries.
constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;
// The smallest code size a GIF frame may declare, and the largest that still
// gives byte-sized pixel indexes.
constexpr int kMinRootBits = 1;
constexpr int kMaxRootBits = 8;
}  // namespace lzw

// Decodes GIF-flavoured LZW (codes least significant bit first, a clear and
// an end code after the roots, the width growing to 12 bits) into out.
// Stops at the end code, at the end of data, at a code the table does not
// hold yet, or when out is full; returns the pixel indexes written. rootBits
// outside kMinRootBits..kMaxRootBits writes nothing.
size_t LzwDecode(const uint8_t* data, size_t size, int rootBits, uint8_t* out, size_t outSize);

// The largest picture a GIF file may describe (width times height); bigger
// ones are refused before anything is allocated.
constexpr int64_t kMaxGifPixels = int64_t(1) << 25;

struct TGifFrame {
    QImage image;  // ARGB32 when the frame has a transparent colour or leaves parts uncovered, else RGB32
    bool transparent = false;
    bool interlaced = false;
    bool complete = true;  // false when the file ended or broke before the frame's last pixel
    TPixelTicket ticket;   // what image holds of the picture budget
};

// The first frame of a GIF87a or GIF89a file, drawn on its logical screen:
// the global or the frame's local palette, interlaced rows put in place, the
// transparent index of the frame's graphic control. Parts of the screen the
// frame leaves uncovered show the background colour; pixels lost to a cut
// or broken file are transparent.
// EInvalidGraphic when the bytes are no GIF, describe no frame, declare a
// bad code size or a picture larger than kMaxGifPixels; EPictureBudget when
// the picture budget has no room for it.
TGifFrame DecodeGif(const QByteArray& bytes);

bool IsGif(const QByteArray& bytes);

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
