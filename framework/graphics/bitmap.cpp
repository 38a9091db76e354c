/*
 * Keeps a raster picture as a QImage plus the pixel format it is saved at. Loading recognises PNG
 * by its signature, otherwise decodes BMP, charges the decoded pixels to the picture budget and
 * keeps the resulting ticket with the image. Saving encodes BMP at the depth BitsPerPixel derives
 * from the pixel format, and the stored form is that BMP behind a 4-byte length. Every change to
 * pixels or format ends with Changed; SetImage and SetSize release the budget ticket.
 */
#include "framework/graphics/bitmap.h"

#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/canvas.h"

#include <QBuffer>
#include <QImageReader>

namespace lum {

LUM_REGISTER(TBitmap)

namespace {

// Maps the depth DecodeBmp reports to a pixel format; any depth not listed becomes pfDevice.
TPixelFormat FormatForDepth(int depth)
{
    switch (depth) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 15: return pf15bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfDevice;
    }
}

// Compares against the fixed 8-byte PNG file signature.
bool IsPng(const QByteArray& b)
{
    return b.startsWith("\x89PNG\r\n\x1a\n");
}

}  // namespace

void TBitmap::Draw(TCanvas& canvas, const TRect& r) const
{
    if (Empty())
        return;
    // Monochrome bitmaps stretch by dropping pixels so lines stay sharp.
    canvas.StretchDIBits(r, image_, Monochrome() ? smColorOnColor : smHalftone);
}

void TBitmap::LoadFromBytes(const QByteArray& bytes)
{
    if (IsPng(bytes)) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, "png");
        const QSize size = reader.size();
        // The size comes from the PNG header before any pixels are decoded, so an oversized
        // picture is refused without allocating it.
        if (!size.isValid() || static_cast<int64_t>(size.width()) * size.height() > kMaxBitmapPixels)
            throw EInvalidGraphic(QStringLiteral("Invalid PNG image"));
        // The budget is charged before decoding, and members are assigned only after success, so a
        // failure leaves the bitmap as it was.
        TPixelTicket ticket = ChargePicturePixels(size.width(), size.height(), QStringLiteral("PNG"));
        QImage image = reader.read();
        if (image.isNull())
            throw EInvalidGraphic(QStringLiteral("Invalid PNG image"));
        image_ = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                         : image.convertToFormat(QImage::Format_RGB32);
        pixelFormat_ = image.hasAlphaChannel() ? pf32bit : pf24bit;
        ticket_ = std::move(ticket);
        Changed();
        return;
    }
    int depth = 0;
    QImage image = DecodeBmp(bytes, &depth);
    // For BMP the charge follows decoding, which DecodeDib already limits to kMaxBitmapPixels.
    TPixelTicket ticket = ChargePicturePixels(image.width(), image.height(), QStringLiteral("BMP"));
    image_ = image;
    ticket_ = std::move(ticket);
    pixelFormat_ = FormatForDepth(depth);
    Changed();
}

// pfDevice, pf24bit and pfCustom all save at 24 bits.
int TBitmap::BitsPerPixel() const
{
    switch (pixelFormat_) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: return 15;
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;
    }
}

QByteArray TBitmap::SaveToBytes() const
{
    if (Empty())
        return {};
    return EncodeBmp(image_, BitsPerPixel());
}

void TBitmap::ReadData(const QByteArray& data)
{
    TByteReader r(data);
    const uint32_t size = r.U32();
    // The length must fit in the bytes after the 4-byte prefix; a length of 0 is the stored form
    // of an empty bitmap.
    if (size > static_cast<uint32_t>(r.Remaining()))
        throw EInvalidGraphic(QStringLiteral("Stored bitmap ends too early"));
    if (size == 0) {
        image_ = QImage();
        ticket_.reset();
        Changed();
        return;
    }
    // Only the declared length after the prefix is decoded; any bytes beyond it are ignored.
    LoadFromBytes(data.mid(4, size));
}

QByteArray TBitmap::WriteData() const
{
    const QByteArray bmp = SaveToBytes();
    TByteWriter w;
    // An empty bitmap writes length 0 and no data, which ReadData reads back as empty.
    w.U32(static_cast<uint32_t>(bmp.size()));
    w.Raw(bmp);
    return w.Bytes();
}

void TBitmap::SetImage(const QImage& image)
{
    image_ = image;
    ticket_.reset();
    Changed();
}

void TBitmap::SetSize(int width, int height)
{
    // A zero or negative side clears the picture instead of throwing.
    if (width <= 0 || height <= 0) {
        image_ = QImage();
    } else {
        if (static_cast<int64_t>(width) * height > kMaxBitmapPixels)
            throw EInvalidGraphicOperation(QStringLiteral("Bitmap too large: %1 x %2").arg(width).arg(height));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The overlapping top-left part of the old picture is kept, copied as RGB32 at 4 bytes per
        // pixel; growing from 10x10 to 20x5 keeps the top 10x5.
        if (!image_.isNull()) {
            const QImage old = image_.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < std::min(height, old.height()); ++y)
                std::copy_n(old.constScanLine(y), std::min(width, old.width()) * 4, image.scanLine(y));
        }
        image_ = image;
    }
    ticket_.reset();
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == pixelFormat_)
        return;
    pixelFormat_ = format;
    // Switching to pf1bit reduces the pixels to black and white through a 1-bit encode and decode;
    // other formats only change the depth used on save.
    if (format == pf1bit && !image_.isNull())
        image_ = DecodeBmp(EncodeBmp(image_, 1));
    Changed();
}

void TBitmap::SetMonochrome(bool value)
{
    // Clearing the flag on a bitmap that is not 1-bit does nothing.
    if (value)
        SetPixelFormat(pf1bit);
    else if (pixelFormat_ == pf1bit)
        SetPixelFormat(pfDevice);
}

void TBitmap::Assign(const TPersistent* source)
{
    if (const auto* b = dynamic_cast<const TBitmap*>(source)) {
        image_ = b->image_;
        // The source's budget ticket is taken along with its pixels.
        ticket_ = b->ticket_;
        pixelFormat_ = b->pixelFormat_;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

}  // namespace lum
