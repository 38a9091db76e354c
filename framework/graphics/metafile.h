// TMetafile: a picture made of drawing records, kept as enhanced-metafile
// bytes. It is recorded through TMetafileCanvas, drawn through the player and
// saved as an enhanced metafile or, when not Enhanced, as a placeable WMF.
#pragma once

#include "framework/graphics/graphic.h"

namespace lum {

class TMetafile : public TGraphic {
    LUM_OBJECT(TMetafile, TGraphic)
public:
    TMetafile() = default;

    bool Empty() const override { return data_.isEmpty(); }
    // Pixels of the reference device; the size set for recording until
    // there are records.
    int Width() const override;
    int Height() const override;
    void SetWidth(int width);
    void SetHeight(int height);
    // The picture frame in 0.01 mm.
    int MMWidth() const;
    int MMHeight() const;
    // The resolution the records were made at.
    int ReferencePixelsPerInch() const;
    void Draw(TCanvas& canvas, const TRect& r) const override;

    // Enhanced metafile bytes, or a WMF (placeable or not), which is
    // converted; EInvalidGraphic for anything else or for broken records.
    void LoadFromBytes(const QByteArray& bytes) override;
    // Enhanced metafile bytes, or a placeable WMF when not Enhanced.
    QByteArray SaveToBytes() const override;
    QString DefaultExtension() const override { return enhanced_ ? QStringLiteral("emf") : QStringLiteral("wmf"); }

    bool Enhanced() const { return enhanced_; }
    void SetEnhanced(bool value) { enhanced_ = value; }
    // The enhanced metafile bytes; SetData checks them like LoadFromBytes.
    const QByteArray& Data() const { return data_; }
    void SetData(const QByteArray& emf);
    void Clear();

    void Assign(const TPersistent* source) override;

private:
    QByteArray data_;
    int width_ = 0;
    int height_ = 0;
    int frame_[4] = {};
    int refPpi_ = 96;
    bool enhanced_ = true;
};

// Plays enhanced metafile bytes onto a canvas, the picture frame stretched
// over dest. The canvas's attributes and clip are as before afterwards.
// EInvalidGraphic for bytes that are not a metafile.
void PlayEnhMetafile(const QByteArray& emf, TCanvas& canvas, const TRect& dest);

}  // namespace lum
