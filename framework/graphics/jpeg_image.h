// TJPEGImage: a JPEG picture kept as its compressed bytes, decoded through
// libjpeg when drawn; encoding takes a quality and the progressive option.
#pragma once

#include "framework/graphics/graphic.h"
#include "framework/graphics/picture_budget.h"

#include <QImage>

namespace lum {

// libjpeg behind an error handler that returns here instead of ending the
// process: bad data is an EInvalidGraphic, and so are a picture past the
// budget (EPictureBudget), too many scans and a cancelled decode. The
// pixels' charge goes to ticket, else back when the call returns.
QImage DecodeJpeg(const QByteArray& bytes, TPixelTicket* ticket = nullptr);
QByteArray EncodeJpeg(const QImage& image, int quality, bool progressive, bool grayscale = false);

class TJPEGImage : public TGraphic {
    LUM_OBJECT(TJPEGImage, TGraphic)
public:
    TJPEGImage() = default;

    bool Empty() const override { return data_.isEmpty(); }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Draw(TCanvas& canvas, const TRect& r) const override;

    void LoadFromBytes(const QByteArray& bytes) override;
    QByteArray SaveToBytes() const override { return data_; }
    // Stored in report files as a 4-byte length and the JPEG bytes.
    void ReadData(const QByteArray& data) override;
    QByteArray WriteData() const override;
    QString DefaultExtension() const override { return QStringLiteral("jpg"); }

    // 1..100; used by Compress.
    int CompressionQuality() const { return quality_; }
    void SetCompressionQuality(int quality) { quality_ = std::clamp(quality, 1, 100); }
    bool ProgressiveEncoding() const { return progressive_; }
    void SetProgressiveEncoding(bool value) { progressive_ = value; }
    bool Grayscale() const { return grayscale_; }
    void SetGrayscale(bool value) { grayscale_ = value; }

    // Encodes image with the current options and keeps the result.
    void Compress(const QImage& image);
    // The decoded pixels (decoded once, then kept).
    QImage Image() const;

    void Assign(const TPersistent* source) override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QByteArray data_;
    int width_ = 0;
    int height_ = 0;
    int quality_ = 90;
    bool progressive_ = false;
    bool grayscale_ = false;
    mutable QImage decoded_;
    mutable TPixelTicket ticket_;  // what decoded_ holds of the picture budget
};

}  // namespace lum
