/*
 * Keeps a report's page in native units, tenths of a millimetre for table papers, and shows it in
 * the report's chosen unit. Value and SetValue convert through the unit base, while the paper,
 * orientation and margin setters write values_ directly. Changes reach the parent report in two
 * ways: ApplyToParent resizes it in pixels and Relayout re-lays its bands. The free functions
 * supply what a new page starts with: paper names, the locale's measurement system and defaults,
 * and a replaceable hook for the printer's paper.
 */
#include "engine/model/paper.h"

#include "engine/model/report.h"
#include "framework/system/printers.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace lum {

namespace {
const TTypeInfo* ExtendedType() { return FloatTypeInfo(TFloatType::Extended); }

// A function-local static, so it starts empty and stays shared by QRImperialLocale and
// SetQRImperialLocale.
std::optional<bool>& ImperialFlag()
{
    static std::optional<bool> flag;
    return flag;
}
}  // namespace

LUM_REGISTER(TQRPage,
    PropIndexed("BottomMargin", 0, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
    PropIndexed("Length", 1, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
    PropIndexed("TopMargin", 2, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
    PropIndexed("Width", 3, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
    PropIndexed("LeftMargin", 4, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
    PropIndexed("RightMargin", 5, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
    PropIndexed("ColumnSpace", 6, &Self::Value, &Self::SetValue).Type(ExtendedType()).Stored(false),
    Prop("Columns", &Self::Columns, &Self::SetColumns),
    Prop("Orientation", &Self::Orientation, &Self::SetOrientation),
    Prop("PaperSize", &Self::PaperSize, &Self::SetPaperSize),
    Prop("Ruler", &Self::Ruler, &Self::SetRuler).Default(true))

QString PaperSizeName(TQRPaperSize size)
{
    static const char16_t* const kNames[kQRPaperSizeCount] = {
        u"Default size", u"Letter 8 1/2 x 11 in", u"Letter Small 8 1/2 x 11 in", u"Tabloid 11 x 17 in",
        u"Ledger 17 x 11 in", u"Legal 8 1/2 x 14 in", u"Statement 5 1/2 x 8 1/2 in", u"Executive7 1/2 x 10 in",
        u"A3 297 x 420 mm", u"A4 210 x 297 mm", u"A4 Small 210 x 297 mm", u"A5 148 x 210 mm", u"B4 250 x 354 mm",
        u"B5 182 x 257 mm", u"Folio 8 1/2 x 13 in", u"Quarto 215 x 275 mm", u"10x14 in", u"11x17 in",
        u"Note 8 1/2 x 11 in", u"Envelope #9 3 7/8 x 8 7/8", u"Envelope #10 4 1/8 x 9 1/2",
        u"Envelope #11 4 1/2 x 10 3/8", u"Envelope #12 4 \u00BE x 11", u"Envelope #14 4 \u00BE x 11",
        u"C size sheet", u"D size sheet", u"E size sheet", u"Custom Size"};
    const int i = static_cast<int>(size);
    if (i < 0 || i >= kQRPaperSizeCount)
        return {};
    return QString::fromUtf16(kNames[i]);
}

bool QRImperialLocale()
{
    std::optional<bool>& flag = ImperialFlag();
    // The locale is asked only while the flag is empty; after a read or a SetQRImperialLocale call
    // the cached value wins.
    if (!flag)
        flag = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return *flag;
}

void SetQRImperialLocale(bool imperial) { ImperialFlag() = imperial; }

TQRPageDefaults QRLocalePageDefaults(bool imperial)
{
    if (imperial)
        return {TQRUnit::Inches, TQRPaperSize::Letter, 0.5};
    return {TQRUnit::MM, TQRPaperSize::A4, 10};
}

TQRPrinterPaperHook& QRPrinterPaper()
{
    // The hook is returned by reference, so callers can replace it; an empty std::function is
    // skipped by the report.
    static TQRPrinterPaperHook hook = []() -> std::optional<TQRPaperSize> {
        try {
            TPrinters& printers = TPrinters::Instance();
            if (printers.Count() == 0)
                return std::nullopt;
            const int code = printers.Printer().PaperCode();
            // Printer codes inside kPaperCodeFirst..kPaperCodeLast are cast straight to the
            // enumeration; any other code, no printer, or an Exception gives nullopt.
            if (code >= kPaperCodeFirst && code <= kPaperCodeLast)
                return static_cast<TQRPaperSize>(code);
        } catch (const Exception&) {
        }
        return std::nullopt;
    };
    return hook;
}

// ---- TQRPage

TQRPage::TQRPage()
{
    // Imperial gives inches, Letter and 0.5 margins; otherwise mm, A4 and 10.
    const TQRPageDefaults d = QRLocalePageDefaults(QRImperialLocale());
    SetUnits(d.units);
    SetPaperSize(d.paperSize);
    // Only the four margins are seeded; ColumnSpace stays 0.
    for (int i : {kTopMargin, kBottomMargin, kLeftMargin, kRightMargin})
        values_[i] = ToNative(d.units, IsHorizontal(i), d.margin);
}

double TQRPage::Value(int index) const
{
    if (index < 0 || index >= kCount)
        return 0;
    return FromNative(Units(), IsHorizontal(index), values_[index]);
}

void TQRPage::SetValue(int index, double value)
{
    if (index < 0 || index >= kCount)
        return;
    // Only a custom paper takes a size of its own.
    if ((index == kWidth || index == kLength) && paperSize_ != TQRPaperSize::Custom)
        return;
    values_[index] = ToNative(Units(), IsHorizontal(index), value);
    // Only these three indexes resize the report; every accepted write re-lays the bands.
    if (index == kWidth || index == kLength || index == kBottomMargin)
        ApplyToParent();
    Relayout();
}

double TQRPage::ColumnWidth() const
{
    // A columns value below 1 is treated as one column. Example: printable 1900, space 50, 3
    // columns gives trunc((1900 - 100) / 3) = 600.
    const int columns = std::max(columns_, 1);
    const double printable = std::nearbyint(PrintableWidth());
    const double space = std::nearbyint(values_[kColumnSpace]);
    return std::trunc((printable - space * (columns - 1)) / columns);
}

void TQRPage::SetColumns(int v)
{
    if (v <= 0 || v == columns_)
        return;
    columns_ = v;
    Relayout();
}

void TQRPage::SetOrientation(TPrinterOrientation v)
{
    if (v != poPortrait && v != poLandscape)
        return;
    orientation_ = v;
    // Re-applies the current paper so a table size swaps width and length for the new orientation.
    SetPaperSize(paperSize_);
}

void TQRPage::SetPaperSize(TQRPaperSize v)
{
    const int code = static_cast<int>(v);
    if (code < 0 || code >= kQRPaperSizeCount)
        return;
    if (IsTablePaperSize(v)) {
        double width = QRPaperWidthMM(v) * 10;
        double length = QRPaperLengthMM(v) * 10;
        // Landscape swaps the two: A4 becomes width 2970 and length 2100.
        if (orientation_ == poLandscape)
            std::swap(width, length);
        values_[kWidth] = width;
        values_[kLength] = length;
        ApplyToParent();
        Relayout();
    }
    // paperSize_ is set only after the report has been resized and re-laid.
    paperSize_ = v;
}

void TQRPage::SetRuler(bool v)
{
    ruler_ = v;
    if (TCustomQReport* report = ParentReport()) {
        report->Invalidate();
        // Re-applies the report's own unit, which reaches the page, the bands and the printables
        // and repaints.
        report->SetUnits(report->Units());
    }
}

void TQRPage::Relayout()
{
    if (TCustomQReport* report = ParentReport()) {
        report->LayoutBands();
        report->Invalidate();
    }
}

void TQRPage::Repaint()
{
    if (TCustomQReport* report = ParentReport())
        report->Invalidate();
}

void TQRPage::ReadValues(TReader& reader)
{
    ReadValueList(reader, values_, kCount);
    // Only the report's size is refreshed here; LayoutBands does nothing while the report is
    // loading.
    ApplyToParent();
}

void TQRPage::WriteValues(TWriter& writer) { WriteValueList(writer, values_, kCount); }

void TQRPage::ApplyToParent()
{
    TCustomQReport* report = ParentReport();
    if (ParentUpdating() || !report)
        return;
    // While this guard lives, ParentUpdating is true, so the report's SetBounds does not write its
    // rounded pixel size back into a custom page.
    TUpdating updating(*this);
    report->SetBounds(report->Left(), report->Top(), RoundClamped(FromNative(TQRUnit::Pixels, true, values_[kWidth])),
                      RoundClamped(FromNative(TQRUnit::Pixels, false, values_[kLength])));
}

void TQRPage::Assign(const TPersistent* source)
{
    // Copies the fields directly, bypassing SetValue's custom-paper check and SetPaperSize's table
    // lookup, then pushes size and layout once.
    if (auto* other = dynamic_cast<const TQRPage*>(source)) {
        for (int i = 0; i < kCount; ++i)
            values_[i] = other->values_[i];
        columns_ = other->columns_;
        orientation_ = other->orientation_;
        paperSize_ = other->paperSize_;
        ruler_ = other->ruler_;
        printOrder_ = other->printOrder_;
        SetUnits(other->Units());
        ApplyToParent();
        Relayout();
        return;
    }
    TQRUnitBase::Assign(source);
}

TPersistent* TQRPage::GetOwner() const { return ParentReport(); }

}  // namespace lum
