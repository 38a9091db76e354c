// TQRPrintable: the base of everything that prints inside a band. Its
// position and size are also kept in report units (Size); the generator
// drives it through Prepare, Print at the band's offset, BandNotify and
// Unprepare.
#pragma once

#include "engine/model/frame.h"
#include "engine/model/units.h"
#include "framework/controls/custom_controls.h"

#include <memory>

class QImage;

namespace lum {

class TCustomQReport;
class TPicture;
class TQRCustomBand;
class TQRPrinter;

// What an export filter embeds for a printable that shows a picture of its
// own: the picture and how it sits in the printable's box.
struct TQRExportPicture {
    const TPicture* picture = nullptr;  // none: the printable is painted instead
    bool stretch = false;               // drawn over the whole box
    bool center = false;                // else at natural size, centred or at the top left
};

// BandNotify operations.
constexpr int kQRNextRecord = 0;       // the controller advanced to the next record
constexpr int kQRBandSizeChanged = 2;  // the band's size changed

class TQRPrintable : public TCustomControl {
    LUM_OBJECT(TQRPrintable, TCustomControl)
public:
    explicit TQRPrintable(TComponent* owner);
    ~TQRPrintable() override;

    // Enabled, or not visible.
    virtual bool IsEnabled() const;
    // The in-place editor's class.
    virtual const TMetaClass* GetEditorClass() const;
    virtual void UpdateAlignToBand();
    // Once per run before any band prints: takes the report's printer.
    virtual void Prepare();
    // Prints for the band at (ofsX, ofsY), tenths of a millimetre on the
    // page; the base draws the frame, on the final pass only.
    virtual void Print(double ofsX, double ofsY);
    virtual void BandNotify(TObject* sender, int operation);
    virtual void SetAlignment(TAlignment value);
    // Once after the run.
    virtual void Unprepare();

    // For the export filters that embed pictures. An image printable answers
    // the picture it prints (the current record's for a data-bound one); the
    // rest answer none and are painted onto a bitmap instead.
    virtual TQRExportPicture PictureToExport() const { return {}; }
    // Paints the printable as it prints onto image, which covers its box at
    // the image's own size in pixels. The base fills its colour unless it is
    // transparent; the frame is not painted (the filters draw it themselves).
    virtual void PaintOntoBitmap(QImage& image) const;

    TQRFrame* Frame() const { return frame_.get(); }
    void SetFrame(TQRFrame* frame) { frame_->Assign(frame); }
    TQRPrintableSize* Size() const { return size_.get(); }
    void SetSize(TQRPrintableSize* size) { size_->Assign(size); }
    TCustomQReport* ParentReport() const;
    TQRPrinter* QRPrinter() const { return printer_; }
    TAlignment Alignment() const { return alignment_; }
    bool AlignToBand() const { return alignToBand_; }
    void SetAlignToBand(bool v);
    // False while content is left for a fresh column or page.
    bool Finished() const { return finished_; }
    void SetFinished(bool v) { finished_ = v; }
    bool IsPrinting() const { return isPrinting_; }
    // Transparent: the control paints no background of its own.
    bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool v);
    bool IsAligning() const { return aligning_; }
    // Bounds given while loading, applied by Loaded where still 0.
    TRect RememberedBounds() const { return Bounds(loadLeft_, loadTop_, loadWidth_, loadHeight_); }

    void Loaded() override;
    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(TCanvas& canvas) override;

protected:
    // The design look's marks: two 4-pixel lines at each corner, in black.
    void PaintCornerMarks(TCanvas& canvas) const;

private:
    // Pixel bounds into Size through Pixels: height, width, top, left.
    void StoreBounds();

    std::unique_ptr<TQRFrame> frame_;
    std::unique_ptr<TQRPrintableSize> size_;
    TWeak<TCustomQReport> report_;
    TQRPrinter* printer_ = nullptr;
    TAlignment alignment_ = taLeftJustify;
    bool alignToBand_ = false;
    bool aligning_ = false;
    bool finished_ = true;
    bool isPrinting_ = false;
    int loadLeft_ = 0;
    int loadTop_ = 0;
    int loadWidth_ = 0;
    int loadHeight_ = 0;
};

}  // namespace lum
