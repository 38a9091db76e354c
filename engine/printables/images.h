// The picture printables: TQRImage prints a picture stored in the report,
// TQRDBImage a fresh picture from a blob field for every record. Both
// stretch the picture over their rectangle or keep its natural size
// (clipped, optionally centred), then draw their frame.
#pragma once

#include "engine/printables/field_link.h"
#include "engine/printables/printable.h"
#include "framework/graphics/graphic.h"

#include <memory>

namespace lum {

class TCanvas;
class TQRPrinter;

// Where a picture goes in the device rectangle rect. Stretched it fills
// rect; otherwise it keeps its natural size, its screen pixels turned into
// device pixels (pixels / screenPpi * 254 * factor, rounded), is clipped to
// rect, and with center moves by half the difference (cut toward zero).
struct TQRPicturePlacement {
    TRect dest;
    bool clipped = false;  // drawing is clipped to the printable's rectangle
};
TQRPicturePlacement QRPlacePicture(const TRect& rect, int pictureWidth, int pictureHeight, bool stretch, bool center,
                                   double xFactor, double yFactor, int screenPpi);

// Draws graphic at placement: a bitmap as a device-independent bitmap,
// smoothed unless it is monochrome; other kinds through stretch drawing.
void QRDrawPicture(TCanvas& canvas, const TGraphic& graphic, const TQRPicturePlacement& placement, const TRect& rect,
                   bool dibForBitmaps);

class TQRImage : public TQRPrintable {
    LUM_OBJECT(TQRImage, TQRPrintable)
public:
    explicit TQRImage(TComponent* owner);
    ~TQRImage() override;

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* picture) { picture_->Assign(picture); }
    // The control takes the picture's size when it has one.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);

    void Print(double ofsX, double ofsY) override;
    void Paint(TCanvas& canvas) override;
    void SetBounds(int left, int top, int width, int height) override;
    TQRExportPicture PictureToExport() const override { return {picture_.get(), stretch_, center_}; }

protected:
    // The picture alone, on the final pass, into the printable's rectangle.
    void PrintPicture(double ofsX, double ofsY);
    // The picture alone at design time, clipped to the client rectangle.
    void PaintPicture(TCanvas& canvas);

private:
    void PictureChanged(TObject* sender);
    // Opaque only when a bitmap covers the whole control.
    void UpdateOpaque();

    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
};

class TQRDBImage : public TQRPrintable {
    LUM_OBJECT(TQRDBImage, TQRPrintable)
public:
    explicit TQRDBImage(TComponent* owner);

    TDataSet* DataSet() const { return link_.DataSet(); }
    void SetDataSet(TDataSet* dataSet);
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);

    // While prepared: the field, and whether it holds pictures.
    TField* Field() { return link_.Field(); }
    bool IsBlob() const { return blob_; }

    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void Unprepare() override;
    void Paint(TCanvas& canvas) override;
    // The picture of the record printed last (none before a print).
    TQRExportPicture PictureToExport() const override { return {current_.get(), stretch_, center_}; }

private:
    // The current record's picture, read afresh; empty when there is none.
    void LoadCurrent();

    TQRFieldLink link_;
    std::unique_ptr<TPicture> current_;
    bool center_ = true;
    bool stretch_ = false;
    bool blob_ = false;
};

}  // namespace lum
