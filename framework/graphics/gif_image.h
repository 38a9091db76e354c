// TGIFImage: a GIF picture kept as its file bytes, shown as its first frame
// (decoded once on loading). Report files store it under its class name as
// the plain GIF file.
#pragma once

#include "framework/graphics/graphic.h"
#include "framework/graphics/picture_budget.h"

#include <QImage>

namespace lum {

class TGIFImage : public TGraphic {
    LUM_OBJECT(TGIFImage, TGraphic)
public:
    TGIFImage() = default;

    bool Empty() const override { return data_.isEmpty(); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    // Palette pictures stretch by whole pixels, so drawings stay crisp.
    void Draw(TCanvas& canvas, const TRect& r) const override;

    // A GIF87a or GIF89a file; EInvalidGraphic for anything else (the
    // picture is left as it was then).
    void LoadFromBytes(const QByteArray& bytes) override;
    QByteArray SaveToBytes() const override { return data_; }
    QString DefaultExtension() const override { return QStringLiteral("gif"); }

    // The first frame; transparent pixels have alpha 0.
    const QImage& Image() const { return image_; }
    bool Transparent() const { return transparent_; }

    void Assign(const TPersistent* source) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QByteArray data_;
    QImage image_;
    TPixelTicket ticket_;  // what image_ holds of the picture budget
    bool transparent_ = false;
};

}  // namespace lum
