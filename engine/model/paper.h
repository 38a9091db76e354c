// The report's page: paper size and orientation, margins, columns and the
// ruler, in native units with the report's unit on the outside; the paper
// display texts and the page a new report starts with.
#pragma once

#include "engine/pages/printer_settings.h"
#include "engine/model/units.h"

#include <functional>
#include <optional>

namespace lum {

// "A4 210 x 297 mm" and the like; empty outside the enumeration.
QString PaperSizeName(TQRPaperSize size);

// The measurement system of the locale: true only for the US system. Read
// once when first asked; tests may set it.
bool QRImperialLocale();
void SetQRImperialLocale(bool imperial);

// What a new page takes from the locale.
struct TQRPageDefaults {
    TQRUnit units;
    TQRPaperSize paperSize;
    double margin;  // each of the four, in units
};
TQRPageDefaults QRLocalePageDefaults(bool imperial);

// The current printer's paper, taken by a new report over the locale's;
// nullopt without a printer or for a size outside the table. Replaceable.
using TQRPrinterPaperHook = std::function<std::optional<TQRPaperSize>()>;
TQRPrinterPaperHook& QRPrinterPaper();

LUM_ENUM_CLASS(TQRPrintOrder, ColByCol, RowByRow)

class TQRPage : public TQRUnitBase {
    LUM_OBJECT(TQRPage, TQRUnitBase)
public:
    // Field and property indexes; horizontal are Width, the side margins and
    // ColumnSpace.
    enum { kBottomMargin = 0, kLength = 1, kTopMargin = 2, kWidth = 3, kLeftMargin = 4, kRightMargin = 5,
           kColumnSpace = 6, kCount = 7 };
    static bool IsHorizontal(int index) { return index >= kWidth; }

    // The locale's defaults: units, paper and margins.
    TQRPage();

    double Value(int index) const;
    void SetValue(int index, double value);
    double BottomMargin() const { return Value(kBottomMargin); }
    void SetBottomMargin(double v) { SetValue(kBottomMargin, v); }
    double Length() const { return Value(kLength); }
    void SetLength(double v) { SetValue(kLength, v); }
    double TopMargin() const { return Value(kTopMargin); }
    void SetTopMargin(double v) { SetValue(kTopMargin, v); }
    double Width() const { return Value(kWidth); }
    void SetWidth(double v) { SetValue(kWidth, v); }
    double LeftMargin() const { return Value(kLeftMargin); }
    void SetLeftMargin(double v) { SetValue(kLeftMargin, v); }
    double RightMargin() const { return Value(kRightMargin); }
    void SetRightMargin(double v) { SetValue(kRightMargin, v); }
    double ColumnSpace() const { return Value(kColumnSpace); }
    void SetColumnSpace(double v) { SetValue(kColumnSpace, v); }

    double Native(int index) const { return index >= 0 && index < kCount ? values_[index] : 0; }
    // Direct write, no checks and no re-layout (loading and tests of layout).
    void SetNative(int index, double v)
    {
        if (index >= 0 && index < kCount)
            values_[index] = v;
    }

    int Columns() const { return columns_; }
    void SetColumns(int v);
    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation v);
    TQRPaperSize PaperSize() const { return paperSize_; }
    void SetPaperSize(TQRPaperSize v);
    bool Ruler() const { return ruler_; }
    void SetRuler(bool v);
    TQRPrintOrder PrintOrder() const { return printOrder_; }
    void SetPrintOrder(TQRPrintOrder v) { printOrder_ = v; }

    // Native width and length of the printable area and of one column.
    double PrintableWidth() const { return values_[kWidth] - values_[kLeftMargin] - values_[kRightMargin]; }
    double ColumnWidth() const;

    void ReadValues(TReader& reader) override;
    void WriteValues(TWriter& writer) override;
    // The report's pixel width and height from Width and Length.
    void ApplyToParent() override;
    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override;

private:
    void Relayout();
    void Repaint();

    double values_[kCount] = {0, 0, 0, 0, 0, 0, 0};
    int columns_ = 1;
    TPrinterOrientation orientation_ = poPortrait;
    TQRPaperSize paperSize_ = TQRPaperSize::Default;
    bool ruler_ = true;
    TQRPrintOrder printOrder_ = TQRPrintOrder::ColByCol;
};

}  // namespace lum
