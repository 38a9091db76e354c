// The column grid: a header (TQrHeader) owns the column layout, colours and
// pens of a table; lines (TQrLine) on detail bands and footers (TQrFooter)
// link to it and draw the same columns, so the rules join across bands.
//
// Run state of a header: the alternation counter (1 or 2, reset to 1 when
// the header prints with LineColors; each linked line or footer moves it on
// and takes its colour) and the device top and page of its last print, from
// which a footer draws its column lines down.
#pragma once

#include "engine/printables/printable.h"
#include "framework/graphics/graphics_objects.h"

#include <memory>
#include <vector>

namespace lum {

class TQrHeader;

LUM_ENUM(TQrHeaderStyle, hsDefault, hsColor)

// The boundaries of the columns that columns (percentages separated by
// ";") gives on width pixels: 0, one per item, width. An item that does not
// read as a number is 0; every boundary stays within 0..width.
std::vector<int> QRColumnBoundaries(const QString& columns, int width);

// How many 1-pixel lines a pen width becomes: width * d, d being 1 on the
// screen and the printer's pixels per screen pixel on paper; at least one.
int QRThickLineCount(int penWidth, double printerFactor, int screenPpi, bool onPaper);

class TQRBaseHeader : public TQRPrintable {
    LUM_OBJECT(TQRBaseHeader, TQRPrintable)
public:
    explicit TQRBaseHeader(TComponent* owner);

    // Draws the grid printable into rect (device pixels) on canvas; printing
    // tells a print from a design painting, factor is the device's pixels
    // per tenth of a millimetre.
    virtual void Draw(TCanvas& canvas, const TRect& rect, bool printing, double factor);
    // The linked header goes away.
    virtual void HeaderRemoved(TQrHeader* header);
    // Takes the place the band and the header give it.
    virtual void Realign() {}

    void Print(double ofsX, double ofsY) override;
    void BandNotify(TObject* sender, int operation) override;
    void Unprepare() override;
    void Paint(TCanvas& canvas) override;

protected:
    // Realign, guarded against re-entry.
    void DoRealign();
    // The parent band's height in pixels, or -1 without a band.
    int BandHeight() const;
    // The device rectangle printed at (ofsX, ofsY), and its column
    // boundaries on the device.
    TRect DeviceRect(double ofsX, double ofsY) const;
    std::vector<int> DeviceBoundaries(const QString& columns, double ofsX) const;
    // The run of 1-pixel lines along a side.
    static void VerticalRun(TCanvas& canvas, int x, int top, int bottom, int count, bool inward);
    static void HorizontalRun(TCanvas& canvas, int y, int left, int right, int count, bool inward);
    int LineCount(int penWidth, bool printing) const;

    // Set by Print for Draw: the device positions of the column boundaries.
    std::vector<int> boundaries_;

private:
    bool realigning_ = false;
};

class TQrHeader : public TQRBaseHeader {
    LUM_OBJECT(TQrHeader, TQRBaseHeader)
public:
    explicit TQrHeader(TComponent* owner);
    ~TQrHeader() override;

    const QString& Columns() const { return columns_; }
    void SetColumns(const QString& v);
    TQrHeaderStyle HeaderStyle() const { return headerStyle_; }
    void SetHeaderStyle(TQrHeaderStyle v);
    TColor HeaderColor() const { return headerColor_; }
    void SetHeaderColor(TColor v);
    // LineColors and ColumnColors exclude each other.
    bool LineColors() const { return lineColors_; }
    void SetLineColors(bool v);
    TColor LineColor1() const { return lineColor1_; }
    void SetLineColor1(TColor v);
    TColor LineColor2() const { return lineColor2_; }
    void SetLineColor2(TColor v);
    bool ColumnColors() const { return columnColors_; }
    void SetColumnColors(bool v);
    TColor ColumnColor1() const { return columnColor1_; }
    void SetColumnColor1(TColor v);
    TColor ColumnColor2() const { return columnColor2_; }
    void SetColumnColor2(TColor v);
    bool LineHorz() const { return lineHorz_; }
    void SetLineHorz(bool v);
    bool LineVert() const { return lineVert_; }
    void SetLineVert(bool v);
    TPen* LineHorzPen() const { return lineHorzPen_.get(); }
    void SetLineHorzPen(TPen* pen) { lineHorzPen_->Assign(pen); }
    TPen* LineVertPen() const { return lineVertPen_.get(); }
    void SetLineVertPen(TPen* pen) { lineVertPen_->Assign(pen); }

    // The alternation: the colour of the next line (LineColor2 first after
    // the header).
    TColor NextLineColor();
    int Counter() const { return counter_; }
    // Where the last print put the header's top, and on which page (0:
    // not printed in this run).
    int PrintedTop() const { return printedTop_; }
    int PrintedPage() const { return printedPage_; }

    // Column fills for ColumnColors, inner vertical lines for LineVert, in
    // rect at the boundaries given.
    void FillColumns(TCanvas& canvas, const TRect& fill, const std::vector<int>& boundaries) const;
    void DrawInnerLines(TCanvas& canvas, const TRect& rect, const std::vector<int>& boundaries, int count) const;

    void Draw(TCanvas& canvas, const TRect& rect, bool printing, double factor) override;
    void Realign() override;
    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void SetBounds(int left, int top, int width, int height) override;

private:
    // Repaints and lays the linked printables out again.
    void Changed();
    void PenChanged(TObject* sender);

    QString columns_ = QStringLiteral("50");
    TQrHeaderStyle headerStyle_ = hsDefault;
    TColor headerColor_ = clWhite;
    bool lineColors_ = false;
    TColor lineColor1_ = clWhite;
    TColor lineColor2_ = clWhite;
    bool columnColors_ = false;
    TColor columnColor1_ = clWhite;
    TColor columnColor2_ = clWhite;
    bool lineHorz_ = true;
    bool lineVert_ = true;
    std::unique_ptr<TPen> lineHorzPen_;
    std::unique_ptr<TPen> lineVertPen_;
    int counter_ = 1;
    int printedTop_ = 0;
    int printedPage_ = 0;
};

// A line or footer linked to a header.
class TQRLinkedHeader : public TQRBaseHeader {
    LUM_OBJECT(TQRLinkedHeader, TQRBaseHeader)
public:
    using TQRBaseHeader::TQRBaseHeader;

    TQrHeader* Header() const { return header_.Get(); }
    // Takes the header's left and width, and the band's height.
    void SetHeader(TQrHeader* header);
    void HeaderRemoved(TQrHeader* header) override;
    // The header's bounds changed.
    virtual void HeaderMoved() { DoRealign(); }
    void Print(double ofsX, double ofsY) override;

private:
    // Cleared by itself when the header is freed.
    TWeak<TQrHeader> header_;
};

class TQrLine : public TQRLinkedHeader {
    LUM_OBJECT(TQrLine, TQRLinkedHeader)
public:
    explicit TQrLine(TComponent* owner);

    // An action: setting it (to any value) lays the header's columns out at
    // the left edges of the printables on the band. Reads false.
    bool AutoColumns() const { return false; }
    void SetAutoColumns(bool v);
    int ColumnLeft() const { return columnLeft_; }
    // Negative values are ignored.
    void SetColumnLeft(int v);
    // The Columns text AutoColumns makes; empty when nothing lies on it.
    QString AutoColumnsText() const;

    void Draw(TCanvas& canvas, const TRect& rect, bool printing, double factor) override;
    void Realign() override;

private:
    int columnLeft_ = 4;
};

class TQrFooter : public TQRLinkedHeader {
    LUM_OBJECT(TQrFooter, TQRLinkedHeader)
public:
    explicit TQrFooter(TComponent* owner);

    void Draw(TCanvas& canvas, const TRect& rect, bool printing, double factor) override;
    void Realign() override;
};

}  // namespace lum
