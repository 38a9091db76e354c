/*
 * Reads icon files. The header and directory are checked by hand, then Qt's ico reader decodes the
 * images and the one with the most pixels is kept, together with the original bytes.
 */
#include "framework/graphics/icon.h"

#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/canvas.h"

#include <QBuffer>
#include <QImageReader>

namespace lum {

LUM_REGISTER(TIcon)

bool IsIcon(const QByteArray& bytes)
{
    if (bytes.size() < 6)
        return false;
    TByteReader r(bytes);
    // Requires a zero reserved field, type 1 and at least one image; the && chain stops reading at
    // the first mismatch.
    return r.U16() == 0 && r.U16() == 1 && r.U16() > 0;
}

void TIcon::Draw(TCanvas& canvas, const TRect& r) const
{
    if (!image_.isNull())
        canvas.StretchDIBits(r, image_, smHalftone);
}

void TIcon::LoadFromBytes(const QByteArray& bytes)
{
    if (!IsIcon(bytes))
        throw EInvalidGraphic(QStringLiteral("Invalid icon"));
    // Each directory entry must point inside the file before any image is decoded.
    TByteReader r(bytes);
    r.Skip(4);
    const int count = r.U16();
    for (int i = 0; i < count; ++i) {
        r.Skip(8);
        const uint32_t size = r.U32();
        const uint32_t offset = r.U32();
        // Written as a subtraction so that offset plus size cannot wrap in 32 bits. In a 1000-byte
        // file, offset 900 with size 200 fails, since 200 > 100.
        if (offset > static_cast<uint32_t>(bytes.size()) || size > static_cast<uint32_t>(bytes.size()) - offset)
            throw EInvalidGraphic(QStringLiteral("Invalid icon: image outside the file"));
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "ico");
    QImage best;
    do {
        const QSize size = reader.size();
        // Stops at the first image whose header size is over kMaxBitmapPixels, before its pixels
        // are decoded; later images are skipped.
        if (size.isValid() && static_cast<int64_t>(size.width()) * size.height() > kMaxBitmapPixels)
            break;
        QImage image = reader.read();
        // Only a strictly larger area replaces the current best, so among images of equal size the
        // first one stays.
        if (!image.isNull() && static_cast<int64_t>(image.width()) * image.height() >
                                   static_cast<int64_t>(best.width()) * best.height())
            best = image;
    } while (reader.jumpToNextImage());
    if (best.isNull())
        throw EInvalidGraphic(QStringLiteral("Invalid icon"));
    // Fields change only after a successful decode, so a bad file leaves the previous icon in
    // place.
    data_ = bytes;
    image_ = best.convertToFormat(QImage::Format_ARGB32);
    Changed();
}

void TIcon::Assign(const TPersistent* source)
{
    if (const auto* i = dynamic_cast<const TIcon*>(source)) {
        data_ = i->data_;
        image_ = i->image_;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

}  // namespace lum
