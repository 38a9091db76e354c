/*
 * Reads and writes device-independent bitmaps. DecodeBmp checks the 14-byte file header and passes
 * the header-and-colour-table span and the pixel span to DecodeDib, which parses a 12-byte core or
 * 40-byte-plus info header, validates size, depth and compression, then fills an indexed or 32-bit
 * QImage either through DecodeRle or row by row using TMask to scale colour fields. EncodeDib
 * reduces the image through Indexed when depth is 8 or less and writes a 40-byte header, optional
 * 5-6-5 masks, colour table and bottom-up padded rows; EncodeBmp puts the file header in front.
 */
#include "framework/graphics/bmp_codec.h"

#include "framework/graphics/byte_io.h"

#include <array>
#include <bit>

namespace lum {

namespace {

// Compression codes stored in the info header.
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

[[noreturn]] void Bad(const char* what)
{
    throw EInvalidGraphic(QStringLiteral("Invalid bitmap: %1").arg(QLatin1String(what)));
}

// A colour field taken from a pixel: shift is the count of trailing zero bits and bits the field
// width.
struct TMask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit TMask(uint32_t m = 0) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    int Value(uint32_t pixel) const
    {
        // A zero mask contributes 0.
        if (!mask)
            return 0;
        const uint32_t v = (pixel & mask) >> shift;
        // Wide fields keep their top 8 bits: a 10-bit value 1023 gives 255.
        if (bits >= 8)
            return static_cast<int>(v >> (bits - 8));
        const uint32_t max = (1u << bits) - 1;
        // Narrow fields are scaled to 0..255 with rounding: a 5-bit value 31 gives (31*255+15)/31
        // = 255, and 16 gives 4095/31 = 132.
        return static_cast<int>((v * 255 + max / 2) / max);
    }
};

// Run-length coded 8 or 4 bit rows into an indexed image (bottom row first).
void DecodeRle(QImage& image, const uint8_t* data, qsizetype size, bool four)
{
    // Codes come in byte pairs: a non-zero count repeats the value, a zero count starts an escape.
    // Rows are filled from the bottom up.
    const int width = image.width();
    const int height = image.height();
    int x = 0;
    int y = height - 1;
    qsizetype i = 0;
    // Pixels outside the image are skipped but still advance x, so no code can write past the
    // image.
    auto put = [&](int index) {
        if (x < width && y >= 0 && y < height)
            image.scanLine(y)[x] = static_cast<uchar>(index);
        ++x;
    };
    // Decoding stops quietly when fewer than two bytes remain.
    while (i + 1 < size) {
        const uint8_t count = data[i];
        const uint8_t value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            --y;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta
            // A delta cut short ends decoding without error.
            if (i + 1 >= size)
                return;
            x += data[i];
            // The delta's row offset is subtracted because rows are filled upward from the bottom.
            y -= data[i + 1];
            i += 2;
        } else {  // absolute run of `value` pixels, padded to a word
            const int n = value;
            // Absolute runs are padded to an even byte count: five 4-bit pixels take 3 bytes plus
            // 1 padding byte, so i advances 4.
            const qsizetype bytes = four ? (n + 1) / 2 : n;
            if (i + bytes > size)
                Bad("run-length data ends too early");
            for (int k = 0; k < n; ++k)
                put(four ? ((k & 1) ? (data[i + k / 2] & 0x0F) : (data[i + k / 2] >> 4)) : data[i + k]);
            i += bytes + (bytes & 1);
        }
        // Moving above the top row ends decoding.
        if (y < 0)
            return;
    }
}

}  // namespace

QImage DecodeDib(const char* info, qsizetype infoSize, const char* bits, qsizetype bitsSize, int* bitsPerPixel)
{
    TByteReader r(info, infoSize);
    const uint32_t headerSize = r.U32();
    int64_t width = 0;
    int64_t height = 0;
    int bitCount = 0;
    uint32_t compression = kBiRgb;
    uint32_t colorsUsed = 0;
    bool core = false;
    std::array<uint32_t, 4> masks{};
    // The core header has 16-bit sizes, no compression and 3-byte colour entries.
    if (headerSize == 12) {
        core = true;
        width = r.U16();
        height = r.I16();
        // The plane count is read and ignored.
        r.U16();
        bitCount = r.U16();
    } else if (headerSize >= 40 && headerSize <= 4096) {
        width = r.I32();
        height = r.I32();
        r.U16();
        bitCount = r.U16();
        compression = r.U32();
        // Skips image size and the two resolutions, 12 bytes.
        r.Skip(12);
        colorsUsed = r.U32();
        r.U32();
        // Headers of 52 bytes or more carry the colour masks themselves, the alpha mask from 56
        // bytes.
        if (headerSize >= 52) {
            masks[0] = r.U32();
            masks[1] = r.U32();
            masks[2] = r.U32();
            if (headerSize >= 56)
                masks[3] = r.U32();
        }
        // Colour table or masks begin right after the header, whatever its size.
        r.Seek(headerSize);
        // With a 40-byte header, bit-field masks follow the header as three extra values.
        if (compression == kBiBitfields && headerSize == 40) {
            masks[0] = r.U32();
            masks[1] = r.U32();
            masks[2] = r.U32();
        }
    } else {
        Bad("unknown header");
    }
    // A negative height marks rows stored top row first.
    const bool topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0)
        Bad("empty size");
    // Both sides are at most 65535, so their product fits in int64 before it is compared with the
    // pixel cap.
    if (width > 65535 || height > 65535 || width * height > kMaxBitmapPixels)
        Bad("too large");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        Bad("unsupported depth");
    if (compression == kBiRle8 && bitCount != 8)
        Bad("run-length coding needs 8 bits");
    if (compression == kBiRle4 && bitCount != 4)
        Bad("run-length coding needs 4 bits");
    if (compression > kBiBitfields)
        Bad("unsupported compression");
    if (compression == kBiBitfields && bitCount != 16 && bitCount != 32)
        Bad("bit fields need 16 or 32 bits");

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    QImage image;
    int depth = bitCount;
    if (bitCount <= 8) {
        const uint32_t maxColors = 1u << bitCount;
        // A colour count of 0 or above what the depth allows means the full 2^bitCount table.
        uint32_t n = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
        // Core entries are 3 bytes and info entries 4; each is stored blue, green, red.
        const int entry = core ? 3 : 4;
        QList<QRgb> table;
        for (uint32_t i = 0; i < n; ++i) {
            // A table cut short is accepted if it has at least one colour; the rest is filled with
            // black so every index the depth allows has a colour.
            if (!r.Has(entry)) {
                if (table.isEmpty())
                    Bad("colour table missing");
                break;
            }
            const uint8_t* c = r.Bytes(entry);
            table << qRgb(c[2], c[1], c[0]);
        }
        while (table.size() < static_cast<qsizetype>(maxColors))
            table << qRgb(0, 0, 0);
        // The limit never drops below 2^22 pixels; with 100000 code bytes it is 25,500,000 pixels.
        if ((compression == kBiRle8 || compression == kBiRle4) &&
            static_cast<int64_t>(w) * h > std::max<int64_t>(int64_t(1) << 22, static_cast<int64_t>(bitsSize) * 255)) {
            // A run code of two bytes covers at most 255 pixels: a picture far
            // larger than its codes could describe is not allocated.
            Bad("run-length data too short for the size");
        }
        image = QImage(w, h, QImage::Format_Indexed8);
        if (image.isNull())
            Bad("out of memory");
        image.setColorTable(table);
        if (compression == kBiRle8 || compression == kBiRle4) {
            // Pixels the run codes never reach keep colour index 0.
            image.fill(0);
            DecodeRle(image, reinterpret_cast<const uint8_t*>(bits), bitsSize, compression == kBiRle4);
            // Run codes are decoded bottom-up, so top-down pictures are flipped afterwards.
            if (topDown)
                image = image.mirrored(false, true);
            if (bitsPerPixel)
                *bitsPerPixel = depth;
            return image;
        }
    } else {
        // Only 32-bit bit fields with an alpha mask produce an alpha channel.
        const bool alpha = masks[3] != 0 && bitCount == 32 && compression == kBiBitfields;
        image = QImage(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            Bad("out of memory");
        if (compression != kBiBitfields) {
            // Without bit fields, 16-bit pixels use 5-5-5 masks and 24- and 32-bit pixels use
            // 8-8-8 masks.
            if (bitCount == 16)
                masks = {0x7C00, 0x03E0, 0x001F, 0};
            else
                masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
        }
        // A 16-bit picture reports depth 15 when its green mask is the 5-5-5 one.
        if (bitCount == 16)
            depth = masks[1] == 0x03E0 ? 15 : 16;
    }

    // Rows are padded to whole 4-byte words: 3 pixels at 24 bits are 72 bits, giving (72+31)/32 =
    // 3 words, 12 bytes.
    const qsizetype stride = ((static_cast<qsizetype>(w) * bitCount + 31) / 32) * 4;
    // All rows are checked against the data size before any row is read.
    if (stride * h > bitsSize)
        Bad("pixel data ends too early");
    const auto* src = reinterpret_cast<const uint8_t*>(bits);
    const TMask mr(masks[0]), mg(masks[1]), mb(masks[2]), ma(masks[3]);
    for (int row = 0; row < h; ++row) {
        const uint8_t* line = src + stride * row;
        // Stored rows are bottom-up unless the height was negative.
        const int y = topDown ? row : h - 1 - row;
        if (bitCount <= 8) {
            uchar* out = image.scanLine(y);
            const int colors = image.colorCount();
            for (int x = 0; x < w; ++x) {
                int index;
                if (bitCount == 8)
                    index = line[x];
                else if (bitCount == 4)
                    index = (x & 1) ? (line[x / 2] & 0x0F) : (line[x / 2] >> 4);
                else
                    index = (line[x / 8] >> (7 - (x & 7))) & 1;
                // An index beyond the colour table falls back to index 0.
                out[x] = static_cast<uchar>(index < colors ? index : 0);
            }
        } else {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                uint32_t p;
                if (bitCount == 16)
                    p = line[x * 2] | (line[x * 2 + 1] << 8);
                else if (bitCount == 24)
                    p = line[x * 3] | (line[x * 3 + 1] << 8) | (line[x * 3 + 2] << 16);
                else
                    p = line[x * 4] | (line[x * 4 + 1] << 8) | (line[x * 4 + 2] << 16) |
                        (static_cast<uint32_t>(line[x * 4 + 3]) << 24);
                // Without an alpha mask every pixel is opaque.
                out[x] = qRgba(mr.Value(p), mg.Value(p), mb.Value(p), ma.mask ? ma.Value(p) : 255);
            }
        }
    }
    if (bitsPerPixel)
        *bitsPerPixel = depth;
    return image;
}

QImage DecodeBmp(const QByteArray& file, int* bitsPerPixel)
{
    TByteReader r(file);
    // The smallest file is the 14-byte file header plus a 12-byte core header.
    if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        Bad("not a bitmap file");
    // Skips signature, file size and reserved fields to reach the offset of the pixel data.
    r.Skip(10);
    const uint32_t offBits = r.U32();
    const uint32_t headerSize = r.U32();
    // The header must fit in the file after the file header.
    if (headerSize > static_cast<uint32_t>(file.size()) - 14)
        Bad("header ends too early");
    // The pixel offset must lie after the header and inside the file; everything between the
    // header start and that offset is handed over as header, masks and colour table.
    if (offBits < 14 + headerSize || offBits > static_cast<uint32_t>(file.size()))
        Bad("pixel data offset outside the file");
    return DecodeDib(file.constData() + 14, offBits - 14, file.constData() + offBits, file.size() - offBits,
                     bitsPerPixel);
}

namespace {

// The sixteen colours of a 4-bit bitmap without a table of its own.
const QList<QRgb>& SixteenColors()
{
    static const QList<QRgb> table = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return table;
}

QImage Indexed(const QImage& image, int maxColors)
{
    // An indexed image already within the colour limit is used as it is.
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() <= maxColors)
        return image;
    if (maxColors == 2) {
        QImage out(image.size(), QImage::Format_Indexed8);
        out.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            uchar* o = out.scanLine(y);
            for (int x = 0; x < rgb.width(); ++x)
                o[x] = qGray(in[x]) >= 128 ? 1 : 0;
        }
        return out;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (maxColors == 16)
        return rgb.convertToFormat(QImage::Format_Indexed8, SixteenColors(), Qt::ThresholdDither);
    return rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::PreferDither);
}

}  // namespace

TDib EncodeDib(const QImage& image, int bitsPerPixel)
{
    if (image.isNull())
        throw EInvalidGraphicOperation(QStringLiteral("Cannot save an empty bitmap"));
    int bitCount = bitsPerPixel;
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    // Depth 15 is stored as 16-bit pixels without bit fields, which readers take as 5-5-5; depth
    // 16 writes bit fields with 5-6-5 masks so DecodeDib reports 16 again.
    case 15: bitCount = 16; break;
    default: throw EInvalidGraphicOperation(QStringLiteral("Unsupported bitmap depth %1").arg(bitsPerPixel));
    }
    const int w = image.width();
    const int h = image.height();
    QImage src;
    QList<QRgb> table;
    if (bitCount <= 8) {
        src = Indexed(image, 1 << bitCount);
        table = src.colorTable();
    } else {
        src = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }

    TByteWriter info;
    info.U32(40);
    info.I32(w);
    info.I32(h);
    info.U16(1);
    info.U16(static_cast<uint16_t>(bitCount));
    const bool fields = bitsPerPixel == 16;
    info.U32(fields ? kBiBitfields : kBiRgb);
    const qsizetype stride = ((static_cast<qsizetype>(w) * bitCount + 31) / 32) * 4;
    // Image size field: padded row length times height.
    info.U32(static_cast<uint32_t>(stride * h));
    info.I32(3780);  // 96 dpi in pixels per metre
    info.I32(3780);
    // The colour count written is the number of table entries actually used.
    info.U32(static_cast<uint32_t>(table.size()));
    info.U32(0);
    if (fields) {
        info.U32(0xF800);
        info.U32(0x07E0);
        info.U32(0x001F);
    }
    for (QRgb c : table) {
        info.U8(static_cast<uint8_t>(qBlue(c)));
        info.U8(static_cast<uint8_t>(qGreen(c)));
        info.U8(static_cast<uint8_t>(qRed(c)));
        info.U8(0);
    }

    // Rows start zero-filled so 4-bit and 1-bit pixels can be ORed into place.
    QByteArray bits(stride * h, '\0');
    auto* dst = reinterpret_cast<uint8_t*>(bits.data());
    for (int row = 0; row < h; ++row) {
        uint8_t* line = dst + stride * row;
        // Rows are written bottom row first.
        const int y = h - 1 - row;
        if (bitCount <= 8) {
            const uchar* in = src.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                const int index = in[x];
                if (bitCount == 8)
                    line[x] = static_cast<uint8_t>(index);
                else if (bitCount == 4)
                    line[x / 2] |= static_cast<uint8_t>((x & 1) ? (index & 0x0F) : (index << 4));
                else if (index)
                    line[x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
            }
        } else {
            const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = in[x];
                if (bitsPerPixel == 15 || bitsPerPixel == 16) {
                    uint16_t p;
                    // Channels are cut to their top bits: white becomes 0x7FFF at 15 bits and
                    // 0xFFFF at 16.
                    if (bitsPerPixel == 15)
                        p = static_cast<uint16_t>(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
                    else
                        p = static_cast<uint16_t>(((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3));
                    // 16-bit pixels are stored low byte first.
                    line[x * 2] = p & 0xFF;
                    line[x * 2 + 1] = p >> 8;
                } else if (bitCount == 24) {
                    line[x * 3] = static_cast<uint8_t>(qBlue(c));
                    line[x * 3 + 1] = static_cast<uint8_t>(qGreen(c));
                    line[x * 3 + 2] = static_cast<uint8_t>(qRed(c));
                } else {
                    line[x * 4] = static_cast<uint8_t>(qBlue(c));
                    line[x * 4 + 1] = static_cast<uint8_t>(qGreen(c));
                    line[x * 4 + 2] = static_cast<uint8_t>(qRed(c));
                    line[x * 4 + 3] = static_cast<uint8_t>(qAlpha(c));
                }
            }
        }
    }
    return {info.Bytes(), bits};
}

QByteArray EncodeBmp(const QImage& image, int bitsPerPixel)
{
    const TDib dib = EncodeDib(image, bitsPerPixel);
    TByteWriter w;
    w.U8('B');
    w.U8('M');
    // File header: "BM", total file size, a zero reserved word, and the pixel data offset, which
    // is 14 plus the info size.
    w.U32(static_cast<uint32_t>(14 + dib.info.size() + dib.bits.size()));
    w.U32(0);
    w.U32(static_cast<uint32_t>(14 + dib.info.size()));
    w.Raw(dib.info);
    w.Raw(dib.bits);
    return w.Bytes();
}

}  // namespace lum
