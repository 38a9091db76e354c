// TBitmap: a raster picture kept as an image with the depth it is saved at.
#pragma once

#include "framework/graphics/graphic.h"
#include "framework/graphics/picture_budget.h"

#include <QImage>

namespace lum {

LUM_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom)

class TBitmap : public TGraphic {
    LUM_OBJECT(TBitmap, TGraphic)
public:
    TBitmap() = default;

    bool Empty() const override { return image_.isNull(); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void Draw(TCanvas& canvas, const TRect& r) const override;

    // BMP files; PNG bytes are read too (a bitmap is what they become). The
    // decoded pixels are charged to the picture budget (EPictureBudget).
    void LoadFromBytes(const QByteArray& bytes) override;
    QByteArray SaveToBytes() const override;  // BMP at the pixel format's depth
    // Stored in report files as a 4-byte length and the BMP file.
    void ReadData(const QByteArray& data) override;
    QByteArray WriteData() const override;
    QString DefaultExtension() const override { return QStringLiteral("bmp"); }

    const QImage& Image() const { return image_; }
    void SetImage(const QImage& image);
    void SetSize(int width, int height);  // new pixels are white
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TPixelFormat format);
    // Black and white only: setting it reduces the image to two colours.
    bool Monochrome() const { return pixelFormat_ == pf1bit; }
    void SetMonochrome(bool value);
    int BitsPerPixel() const;

    void Assign(const TPersistent* source) override;

private:
    QImage image_;
    TPixelTicket ticket_;  // what a decoded image_ holds of the picture budget
    TPixelFormat pixelFormat_ = pfDevice;
};

}  // namespace lum
