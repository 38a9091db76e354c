// Lengths of a report: every position and size is kept in tenths of a
// millimetre (Native) and shown in the unit the report selects. TQRUnitBase
// converts; its holders keep the values of a band and of a printable control.
#pragma once

#include "framework/core/filer.h"
#include "framework/core/persistent.h"
#include "framework/format/rounding.h"

namespace lum {

class TControl;
class TCustomQReport;

// Stored in report files by position.
LUM_ENUM_CLASS(TQRUnit, MM, Inches, Pixels, Characters, Native)

// Character cell of a font size for the Characters unit, in millimetres.
double QRCharWidth(double fontSize);
double QRCharHeight(double fontSize);

class TQRUnitBase : public TPersistent {
    LUM_OBJECT(TQRUnitBase, TPersistent)
public:
    TQRUnitBase();

    virtual double FromNative(TQRUnit unit, bool horizontal, double value) const;
    virtual double ToNative(TQRUnit unit, bool horizontal, double value) const;
    virtual TQRUnit GetUnits() const { return units_; }
    // After loading: the values read reach the owner.
    virtual void Loaded() { ApplyToParent(); }
    virtual void ReadValues(TReader& reader) {}
    // Pushes the values to the owning control as pixel bounds.
    virtual void ApplyToParent() {}
    virtual void SetUnits(TQRUnit unit) { units_ = unit; }
    virtual void WriteValues(TWriter& writer) {}

    TQRUnit Units() const { return GetUnits(); }
    // The temporary switch to Pixels that painting and bound updates use.
    void SaveUnits();
    void RestoreUnits();

    int Resolution() const { return resolution_; }
    void SetResolution(int pixelsPerInch);
    int Zoom() const { return zoom_; }
    void SetZoom(int zoom) { zoom_ = zoom; }
    // Up while the values are pushed to the owner, so its bounds change does
    // not write back.
    bool ParentUpdating() const { return parentUpdating_; }
    TCustomQReport* ParentReport() const;
    void SetParentReport(TCustomQReport* report);

    // "Values": the native lengths as a list of extended floats.
    void DefineProperties(TFiler& filer) override;

protected:
    // Reads a list of floats into values (count of them); surplus entries
    // and values that are not finite are skipped.
    static void ReadValueList(TReader& reader, double* values, int count);
    static void WriteValueList(TWriter& writer, const double* values, int count);

    class TUpdating {
    public:
        explicit TUpdating(TQRUnitBase& base) : base_(base), was_(base.parentUpdating_) { base.parentUpdating_ = true; }
        ~TUpdating() { base_.parentUpdating_ = was_; }
        TUpdating(const TUpdating&) = delete;
        TUpdating& operator=(const TUpdating&) = delete;

    private:
        TQRUnitBase& base_;
        bool was_;
    };

private:
    TQRUnit units_ = TQRUnit::MM;
    TQRUnit savedUnits_ = TQRUnit::MM;
    int resolution_;
    int zoom_ = 100;
    bool parentUpdating_ = false;
    TWeak<TObject> report_;
};

// A band's height (Length) and width.
class TQRBandSize : public TQRUnitBase {
    LUM_OBJECT(TQRBandSize, TQRUnitBase)
public:
    explicit TQRBandSize(TControl* band = nullptr);

    // In the current unit; index 0 Height (Length), 1 Width.
    double Value(int index) const;
    void SetValue(int index, double value);
    double Height() const { return Value(0); }
    void SetHeight(double v) { SetValue(0, v); }
    double Width() const { return Value(1); }
    void SetWidth(double v) { SetValue(1, v); }

    double NativeLength() const { return length_; }
    void SetNativeLength(double v) { length_ = v; }
    double NativeWidth() const { return width_; }
    void SetNativeWidth(double v) { width_ = v; }

    void ReadValues(TReader& reader) override;
    void WriteValues(TWriter& writer) override;
    // Height and width of the band; left and top stay.
    void ApplyToParent() override;
    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override;

private:
    TControl* band_;
    double length_ = 20;
    double width_ = 40;
};

// A printable control's position and size.
class TQRPrintableSize : public TQRUnitBase {
    LUM_OBJECT(TQRPrintableSize, TQRUnitBase)
public:
    enum { kHeight = 0, kLeft = 1, kTop = 2, kWidth = 3 };
    explicit TQRPrintableSize(TControl* control = nullptr);

    double Value(int index) const;
    void SetValue(int index, double value);
    double Height() const { return Value(kHeight); }
    void SetHeight(double v) { SetValue(kHeight, v); }
    double Left() const { return Value(kLeft); }
    void SetLeft(double v) { SetValue(kLeft, v); }
    double Top() const { return Value(kTop); }
    void SetTop(double v) { SetValue(kTop, v); }
    double Width() const { return Value(kWidth); }
    void SetWidth(double v) { SetValue(kWidth, v); }

    double Native(int index) const { return values_[index]; }
    void SetNative(int index, double v) { values_[index] = v; }

    void ReadValues(TReader& reader) override;
    void WriteValues(TWriter& writer) override;
    void ApplyToParent() override;
    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override;

private:
    TControl* control_;
    double values_[4] = {20, 20, 20, 20};  // Height, Left, Top, Width
};

}  // namespace lum
