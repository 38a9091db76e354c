// GIF pictures: the variable-length LZW code that GIF files carry their
// pixels in, and the reading of a GIF file's first frame. The LZW part is
// the one code of the program; the GIF export's writer adds its encoder here.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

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
};

// The first frame of a GIF87a or GIF89a file, drawn on its logical screen:
// the global or the frame's local palette, interlaced rows put in place, the
// transparent index of the frame's graphic control. Parts of the screen the
// frame leaves uncovered show the background colour; pixels lost to a cut
// or broken file are transparent.
// EInvalidGraphic when the bytes are no GIF, describe no frame, declare a
// bad code size or a picture larger than kMaxGifPixels.
TGifFrame DecodeGif(const QByteArray& bytes);

bool IsGif(const QByteArray& bytes);

}  // namespace lum
