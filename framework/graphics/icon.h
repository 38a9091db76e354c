// TIcon: an icon file kept as its bytes and drawn from its largest image.
#pragma once

#include "framework/graphics/graphic.h"

#include <QImage>

namespace lum {

// Empty is judged by the kept bytes, while Width and Height come from the decoded image.
// SaveToBytes returns the loaded bytes untouched, so saving an icon never re-encodes it. Image
// gives the chosen image in ARGB32 form.
class TIcon : public TGraphic {
    LUM_OBJECT(TIcon, TGraphic)
public:
    TIcon() = default;

    bool Empty() const override { return data_.isEmpty(); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void Draw(TCanvas& canvas, const TRect& r) const override;
    void LoadFromBytes(const QByteArray& bytes) override;
    QByteArray SaveToBytes() const override { return data_; }
    QString DefaultExtension() const override { return QStringLiteral("ico"); }
    const QImage& Image() const { return image_; }
    void Assign(const TPersistent* source) override;

private:
    QByteArray data_;
    QImage image_;
};

bool IsIcon(const QByteArray& bytes);

}  // namespace lum
