/*
 * Converts report lengths between native tenths of a millimetre and the selectable units, and
 * keeps the native values of bands (height, width) and of printables (height, left, top, width).
 * Setting a value converts it to native, then ApplyToParent pushes pixel bounds to the owning
 * control under TUpdating, so the control's own bounds change does not write back. A band's change
 * also lays the report's bands out again. The values are streamed as one "Values" float list,
 * while the registered Height/Width/Left/Top properties are not stored.
 */
#include "engine/model/units.h"

#include "engine/model/report.h"
#include "framework/controls/control.h"
#include "framework/graphics/canvas.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace lum {

namespace {
const TTypeInfo* ExtendedType() { return FloatTypeInfo(TFloatType::Extended); }
}  // namespace

LUM_REGISTER(TQRUnitBase)

LUM_REGISTER(TQRBandSize, PropIndexed("Height", 0, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
             PropIndexed("Width", 1, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false))

LUM_REGISTER(TQRPrintableSize,
             PropIndexed("Height", 0, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
             PropIndexed("Left", 1, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
             PropIndexed("Top", 2, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
             PropIndexed("Width", 3, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false))

double QRCharWidth(double fontSize) { return (80.0 / fontSize) / 2.54; }
// Character cells in millimetres: at font size 10 a cell is 80/10/2.54 ≈ 3.15 mm wide and
// 145.3/10/2.54 ≈ 5.72 mm high.
double QRCharHeight(double fontSize) { return (145.3 / fontSize) / 2.54; }

// ---- TQRUnitBase

TQRUnitBase::TQRUnitBase() : resolution_(ScreenPixelsPerInch()) {}

void TQRUnitBase::SetResolution(int pixelsPerInch)
{
    // A zero or negative resolution is ignored and the previous one stays, so the Pixels
    // conversions never use it.
    if (pixelsPerInch > 0)
        resolution_ = pixelsPerInch;
}

TCustomQReport* TQRUnitBase::ParentReport() const { return ObjectCast<TCustomQReport>(report_.Get()); }

void TQRUnitBase::SetParentReport(TCustomQReport* report) { report_ = report; }

namespace {
// The absolute font size of the report, 0 taken as 10.
double CharacterFontSize(const TCustomQReport* report)
{
    // The absolute value is taken because a font size may be negative, and a report without a font
    // counts as size 10.
    int size = report && report->Font() ? std::abs(report->Font()->Size()) : 10;
    return size == 0 ? 10 : size;
}
}  // namespace

double TQRUnitBase::FromNative(TQRUnit unit, bool horizontal, double value) const
{
    switch (unit) {
    // Native 254 gives 25.4 mm, or 1 inch on the next line.
    case TQRUnit::MM: return value / 10;
    case TQRUnit::Inches: return value / 254;
    // Native over tenths-of-a-mm per pixel gives pixels at 100%, then zoom scales them: 254 at 96
    // ppi is 96 px, or 48 px at zoom 50.
    case TQRUnit::Pixels: return value / (254.0 / resolution_) * zoom_ / 100;
    case TQRUnit::Characters: {
        const double f = CharacterFontSize(ParentReport());
        // Native/10 is millimetres, divided by the cell: at font 10, horizontal 315 native gives
        // 315/3.15/10 = 10 characters.
        return horizontal ? value / QRCharWidth(f) / 10 : value / QRCharHeight(f) / 10;
    }
    case TQRUnit::Native: break;
    }
    return value;
}

double TQRUnitBase::ToNative(TQRUnit unit, bool horizontal, double value) const
{
    switch (unit) {
    case TQRUnit::MM: return value * 10;
    case TQRUnit::Inches: return value * 254;
    // Inverse of FromNative: 96 px at 96 ppi and zoom 100 gives 254. A zoom of 0 yields 0 instead
    // of dividing by zero.
    case TQRUnit::Pixels: return zoom_ == 0 ? 0 : value * (254.0 / resolution_) / zoom_ * 100;
    case TQRUnit::Characters: {
        const double f = CharacterFontSize(ParentReport());
        return horizontal ? value * QRCharWidth(f) * 10 : value * QRCharHeight(f) * 10;
    }
    case TQRUnit::Native: break;
    }
    return value;
}

void TQRUnitBase::SaveUnits()
{
    savedUnits_ = units_;
    // Pair each call with RestoreUnits; a second SaveUnits first would store Pixels as the unit to
    // return to.
    units_ = TQRUnit::Pixels;
}

void TQRUnitBase::RestoreUnits() { units_ = savedUnits_; }

void TQRUnitBase::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        QStringLiteral("Values"), [this](TReader& reader) { ReadValues(reader); },
        [this](TWriter& writer) { WriteValues(writer); }, true);
}

void TQRUnitBase::ReadValueList(TReader& reader, double* values, int count)
{
    reader.ReadListBegin();
    int i = 0;
    while (!reader.EndOfList()) {
        const double v = reader.ReadFloat();
        // Surplus entries are still read so the reader stops at the list end; a short list leaves
        // the rest of values as the caller preset them.
        if (i < count && std::isfinite(v))
            values[i] = v;
        ++i;
    }
    reader.ReadListEnd();
}

void TQRUnitBase::WriteValueList(TWriter& writer, const double* values, int count)
{
    writer.WriteListBegin();
    for (int i = 0; i < count; ++i)
        writer.WriteFloat(values[i]);
    writer.WriteListEnd();
}

// ---- TQRBandSize

TQRBandSize::TQRBandSize(TControl* band) : band_(band) {}

double TQRBandSize::Value(int index) const
{
    // Index 0 is the vertical length; any other index reads the horizontal width.
    return index == 0 ? FromNative(Units(), false, length_) : FromNative(Units(), true, width_);
}

void TQRBandSize::SetValue(int index, double value)
{
    if (index == 0)
        length_ = ToNative(Units(), false, value);
    else
        width_ = ToNative(Units(), true, value);
    // Store native first, then resize the control, then lay out the report's bands.
    ApplyToParent();
    if (TCustomQReport* report = ParentReport())
        report->LayoutBands();
}

void TQRBandSize::ReadValues(TReader& reader)
{
    // Preloaded with the current lengths so a short or non-finite list keeps them.
    double values[2] = {length_, width_};
    ReadValueList(reader, values, 2);
    length_ = values[0];
    width_ = values[1];
}

void TQRBandSize::WriteValues(TWriter& writer)
{
    const double values[2] = {length_, width_};
    WriteValueList(writer, values, 2);
}

void TQRBandSize::ApplyToParent()
{
    // Skips when there is no band, or when this push is already running and the band's SetBounds
    // calls back.
    if (!band_ || ParentUpdating())
        return;
    TUpdating updating(*this);
    // Left and top are kept, and native lengths become pixels at this object's resolution and
    // zoom.
    band_->SetBounds(band_->Left(), band_->Top(), RoundClamped(FromNative(TQRUnit::Pixels, true, width_)),
                     RoundClamped(FromNative(TQRUnit::Pixels, false, length_)));
}

void TQRBandSize::Assign(const TPersistent* source)
{
    if (auto* other = dynamic_cast<const TQRBandSize*>(source)) {
        length_ = other->length_;
        width_ = other->width_;
        ApplyToParent();
        return;
    }
    TQRUnitBase::Assign(source);
}

TPersistent* TQRBandSize::GetOwner() const { return band_; }

// ---- TQRPrintableSize

TQRPrintableSize::TQRPrintableSize(TControl* control) : control_(control) {}

double TQRPrintableSize::Value(int index) const
{
    // Indexes outside 0 to 3 read as 0 and are ignored by SetValue.
    if (index < 0 || index > 3)
        return 0;
    // Left and Width convert horizontally, Height and Top vertically, which differs only in the
    // Characters unit.
    return FromNative(Units(), index == kLeft || index == kWidth, values_[index]);
}

void TQRPrintableSize::SetValue(int index, double value)
{
    if (index < 0 || index > 3)
        return;
    values_[index] = ToNative(Units(), index == kLeft || index == kWidth, value);
    // Unlike a band size, no band layout follows.
    ApplyToParent();
}

// The four values are in the order Height, Left, Top, Width.
void TQRPrintableSize::ReadValues(TReader& reader) { ReadValueList(reader, values_, 4); }

void TQRPrintableSize::WriteValues(TWriter& writer) { WriteValueList(writer, values_, 4); }

void TQRPrintableSize::ApplyToParent()
{
    if (!control_ || ParentUpdating())
        return;
    TUpdating updating(*this);
    control_->SetBounds(RoundClamped(FromNative(TQRUnit::Pixels, true, values_[kLeft])),
                        RoundClamped(FromNative(TQRUnit::Pixels, false, values_[kTop])),
                        RoundClamped(FromNative(TQRUnit::Pixels, true, values_[kWidth])),
                        RoundClamped(FromNative(TQRUnit::Pixels, false, values_[kHeight])));
}

void TQRPrintableSize::Assign(const TPersistent* source)
{
    if (auto* other = dynamic_cast<const TQRPrintableSize*>(source)) {
        for (int i = 0; i < 4; ++i)
            values_[i] = other->values_[i];
        ApplyToParent();
        return;
    }
    // Sources other than a printable size go to the base Assign.
    TQRUnitBase::Assign(source);
}

TPersistent* TQRPrintableSize::GetOwner() const { return control_; }

}  // namespace lum
