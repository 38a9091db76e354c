/*
 * Keeps a GIF picture as its file bytes plus its decoded first frame. Loading decodes through
 * DecodeGif, saving hands back the bytes unchanged, and drawing stretches the frame. Assignment
 * copies between GIF pictures or hands the frame to a bitmap.
 */
#include "framework/graphics/gif_image.h"

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/gif_codec.h"

namespace lum {

LUM_REGISTER(TGIFImage)

void TGIFImage::Draw(TCanvas& canvas, const TRect& r) const
{
    if (Empty())
        return;
    canvas.StretchDIBits(r, image_, smColorOnColor);
}

void TGIFImage::LoadFromBytes(const QByteArray& bytes)
{
    // Decoding comes first, so a file that throws leaves every member as it was.
    TGifFrame frame = DecodeGif(bytes);
    data_ = bytes;
    image_ = std::move(frame.image);
    ticket_ = std::move(frame.ticket);
    transparent_ = frame.transparent;
    Changed();
}

void TGIFImage::Assign(const TPersistent* source)
{
    if (const auto* g = dynamic_cast<const TGIFImage*>(source)) {
        data_ = g->data_;
        image_ = g->image_;
        ticket_ = g->ticket_;
        transparent_ = g->transparent_;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TGIFImage::AssignTo(TPersistent* dest) const
{
    if (auto* b = dynamic_cast<TBitmap*>(dest)) {
        b->SetImage(image_);
        return;
    }
    TGraphic::AssignTo(dest);
}

}  // namespace lum
