/*
 * Implements the column grid printables: a header that owns a table's column layout, colours and
 * pens, plus lines and footers that link to it and draw the same columns on other bands.
 * QRColumnBoundaries turns the percentage text into pixel boundaries. A design Paint computes them
 * from the client width. A Print first converts them to device pixels in boundaries_, and the base
 * Print then calls Draw on the final pass. Each header setter calls Changed, which repaints the
 * header and makes linked printables realign. Prepare resets the header's run state. Linked lines
 * and footers then read it: they advance the colour counter, and a footer reads the printed top
 * and page to extend its column lines upward.
 */
#include "engine/printables/column_grid.h"

#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/core/colors.h"
#include "framework/graphics/canvas.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace lum {

// The Default values below match the field initialisers in column_grid.h.
LUM_REGISTER(TQRBaseHeader)

// clang-format off
LUM_REGISTER(TQrHeader,
    Prop("Columns",      &Self::Columns, &Self::SetColumns).Default(QStringLiteral("50")),
    Prop("ColumnColor1", &Self::ColumnColor1, &Self::SetColumnColor1).Type(TColorTypeInfo()).Default(clWhite),
    Prop("ColumnColor2", &Self::ColumnColor2, &Self::SetColumnColor2).Type(TColorTypeInfo()).Default(clWhite),
    Prop("ColumnColors", &Self::ColumnColors, &Self::SetColumnColors).Default(false),
    Prop("HeaderColor",  &Self::HeaderColor, &Self::SetHeaderColor).Type(TColorTypeInfo()).Default(clWhite),
    Prop("HeaderStyle",  &Self::HeaderStyle, &Self::SetHeaderStyle).Default(hsDefault),
    Prop("LineColor1",   &Self::LineColor1, &Self::SetLineColor1).Type(TColorTypeInfo()).Default(clWhite),
    Prop("LineColor2",   &Self::LineColor2, &Self::SetLineColor2).Type(TColorTypeInfo()).Default(clWhite),
    Prop("LineColors",   &Self::LineColors, &Self::SetLineColors).Default(false),
    Prop("LineHorz",     &Self::LineHorz, &Self::SetLineHorz).Default(true),
    Prop("LineHorzPen",  &Self::LineHorzPen, &Self::SetLineHorzPen),
    Prop("LineVert",     &Self::LineVert, &Self::SetLineVert).Default(true),
    Prop("LineVertPen",  &Self::LineVertPen, &Self::SetLineVertPen))

LUM_REGISTER(TQRLinkedHeader,
    Prop("Header", &Self::Header, &Self::SetHeader))

// AutoColumns is an action, never stored.
LUM_REGISTER(TQrLine,
    Prop("AutoColumns", &Self::AutoColumns, &Self::SetAutoColumns).Stored(false),
    Prop("ColumnLeft",  &Self::ColumnLeft, &Self::SetColumnLeft).Default(4))

LUM_REGISTER(TQrFooter)
// clang-format on

namespace {

// A percentage in the locale's form, or with "." whatever the locale.
double ReadPercentage(const QString& item)
{
    const QString text = item.trimmed();
    bool ok = false;
    QLocale system = QLocale::system();
    // Rejecting group separators stops a locale that groups with "." from reading "33.5" as 335;
    // the parse fails instead and the C locale below reads 33.5.
    system.setNumberOptions(QLocale::RejectGroupSeparator);
    double value = system.toDouble(text, &ok);
    if (!ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        value = c.toDouble(text, &ok);
    }
    // A failed parse or a non-finite value counts as 0, which puts that boundary on the left edge.
    return ok && std::isfinite(value) ? value : 0;
}

void FillWith(TCanvas& canvas, const TRect& r, TColor color)
{
    // The brush is left clear afterwards, so later drawing on the same canvas is not filled with
    // this colour.
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FillRect(r);
    canvas.Brush()->SetStyle(bsClear);
}

void TakePen(TCanvas& canvas, TColor color, TPenStyle style)
{
    // The width is always 1 because thickness is drawn as a run of 1-pixel lines sized by
    // LineCount.
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetColor(color);
    canvas.Pen()->SetStyle(style);
}

}  // namespace

// Example: "25;75" on width 200 gives 0, 50, 150, 200. An empty text gives just 0 and width. Items
// keep their written order and are not sorted. A negative width makes every boundary 0.
std::vector<int> QRColumnBoundaries(const QString& columns, int width)
{
    std::vector<int> out{0};
    if (!columns.isEmpty()) {
        const QStringList items = columns.split(QLatin1Char(';'));
        out.reserve(items.size() + 2);
        for (const QString& item : items) {
            // Rounds with the current mode, half to even by default: on width 100, "12.5" gives 12
            // and "33.3" gives 33.
            const double b = std::nearbyint(width * ReadPercentage(item) / 100);
            // Nothing is drawn outside the control.
            out.push_back(static_cast<int>(std::clamp(b, 0.0, static_cast<double>(std::max(width, 0)))));
        }
    }
    out.push_back(std::max(width, 0));
    return out;
}

int QRThickLineCount(int penWidth, double printerFactor, int screenPpi, bool onPaper)
{
    // printerFactor times 254 tenths of a millimetre per inch is the printer's pixels per inch;
    // dividing by screenPpi gives printer pixels per screen pixel. Example: factor 2.362 at 96 ppi
    // gives 6.249, rounded to 6, so a pen of width 2 becomes 12 lines. Both factors are capped at
    // 1000, so the product cannot overflow. A negative pen width still yields 1.
    int d = 1;
    if (onPaper && screenPpi > 0)
        d = static_cast<int>(std::clamp(std::nearbyint(printerFactor * 254 / screenPpi), 1.0, 1000.0));
    // A pen of width 0 still draws its one line.
    return std::max(1, std::min(penWidth, 1000) * d);
}

// ---------------------------------------------------------------- TQRBaseHeader

TQRBaseHeader::TQRBaseHeader(TComponent* owner) : TQRPrintable(owner) { SetBounds(Left(), Top(), 100, 20); }

// The base draws nothing; the header, line and footer override this.
void TQRBaseHeader::Draw(TCanvas&, const TRect&, bool, double) {}

// Only linked printables hold a header, so the base ignores the notice.
void TQRBaseHeader::HeaderRemoved(TQrHeader*) {}

void TQRBaseHeader::DoRealign()
{
    // Realign can call SetBounds, and a header's SetBounds reaches linked printables through
    // Changed. The flag stops a nested call on the same object. Nothing is realigned while loading
    // or being destroyed.
    if (realigning_ || IsLoading() || IsDestroying())
        return;
    realigning_ = true;
    Realign();
    realigning_ = false;
}

int TQRBaseHeader::BandHeight() const
{
    auto* band = ObjectCast<TQRCustomBand>(Parent());
    return band ? band->Height() : -1;
}

TRect TQRBaseHeader::DeviceRect(double ofsX, double ofsY) const
{
    const TQRPrinter& printer = *QRPrinter();
    const TQRPrintableSize& size = *Size();
    // Positions come from the size in native units plus the offset. Right and bottom are converted
    // from left + width and top + height, so each edge is rounded to the device on its own.
    const double left = ofsX + size.Native(TQRPrintableSize::kLeft);
    const double top = ofsY + size.Native(TQRPrintableSize::kTop);
    return Rect(printer.XPos(left), printer.YPos(top), printer.XPos(left + size.Native(TQRPrintableSize::kWidth)),
                printer.YPos(top + size.Native(TQRPrintableSize::kHeight)));
}

std::vector<int> TQRBaseHeader::DeviceBoundaries(const QString& columns, double ofsX) const
{
    const TQRPrinter& printer = *QRPrinter();
    const TQRPrintableSize& size = *Size();
    // The boundaries are computed on the design width in pixels, scaled to native units, then
    // moved to device x. Example: Width 200 and native width 529.2 give a boundary of 100 px at
    // 264.6 units from the left. With Width 0 every boundary lands on the left edge.
    const double unitsPerPixel = Width() > 0 ? size.Native(TQRPrintableSize::kWidth) / Width() : 0;
    std::vector<int> out = QRColumnBoundaries(columns, Width());
    for (int& b : out)
        b = printer.XPos(ofsX + size.Native(TQRPrintableSize::kLeft) + b * unitsPerPixel);
    return out;
}

void TQRBaseHeader::VerticalRun(TCanvas& canvas, int x, int top, int bottom, int count, bool inward)
{
    // Inward runs start at x and grow right; outward runs end at x. Example: x = 10 with count 3
    // gives 10, 11, 12 inward and 8, 9, 10 outward.
    const int first = inward ? x : x - count + 1;
    for (int i = 0; i < count; ++i) {
        canvas.MoveTo(first + i, top);
        canvas.LineTo(first + i, bottom);
    }
}

void TQRBaseHeader::HorizontalRun(TCanvas& canvas, int y, int left, int right, int count, bool inward)
{
    const int first = inward ? y : y - count + 1;
    for (int i = 0; i < count; ++i) {
        canvas.MoveTo(left, first + i);
        canvas.LineTo(right, first + i);
    }
}

int TQRBaseHeader::LineCount(int penWidth, bool printing) const
{
    const TQRPrinter* printer = QRPrinter();
    // Only a print with a printer uses the printer scale. Design painting always uses one pixel
    // per pen unit.
    return QRThickLineCount(penWidth, printer ? printer->XFactor() : 1, ScreenPixelsPerInch(), printing && printer);
}

void TQRBaseHeader::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    if (!report || !printer || !IsEnabled())
        return;
    // Realigning happens on every pass, but drawing happens only on the final pass and only when
    // the printer has a canvas.
    DoRealign();
    if (!report->FinalPass() || !printer->Canvas())
        return;
    Draw(*printer->Canvas(), DeviceRect(ofsX, ofsY), true, printer->XFactor());
}

void TQRBaseHeader::BandNotify(TObject* sender, int operation)
{
    TQRPrintable::BandNotify(sender, operation);
    // A band resize re-fits the printable to the band.
    if (operation == kQRBandSizeChanged)
        DoRealign();
}

void TQRBaseHeader::Unprepare()
{
    TQRPrintable::Unprepare();
    // After a run the printable takes its band-derived place again.
    DoRealign();
}

void TQRBaseHeader::Paint(TCanvas& canvas)
{
    // Design painting is skipped while printing. It draws into the client rectangle with factor 1,
    // so LineCount uses no printer scale.
    if (IsPrinting())
        return;
    PaintCornerMarks(canvas);
    Draw(canvas, ClientRect(), false, 1);
}

// ---------------------------------------------------------------- TQrHeader

TQrHeader::TQrHeader(TComponent* owner)
    : TQRBaseHeader(owner), lineHorzPen_(std::make_unique<TPen>()), lineVertPen_(std::make_unique<TPen>())
{
    // Any change to either pen repaints the header and realigns its linked printables.
    lineHorzPen_->OnChange = TNotifyEvent(this, &TQrHeader::PenChanged);
    lineVertPen_->OnChange = TNotifyEvent(this, &TQrHeader::PenChanged);
}

TQrHeader::~TQrHeader()
{
    // Unhooking first means nothing that happens to the pens from here on calls back into this
    // header.
    lineHorzPen_->OnChange.Clear();
    lineVertPen_->OnChange.Clear();
    // Every grid printable of the owner linked to this header drops the link.
    if (TComponent* owner = Owner(); owner && !owner->IsDestroying())
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* linked = ObjectCast<TQRBaseHeader>(owner->Components(i)); linked && linked != this)
                linked->HeaderRemoved(this);
}

void TQrHeader::PenChanged(TObject*) { Changed(); }

void TQrHeader::Changed()
{
    // The repaint happens even while loading; linked printables are only realigned once loading is
    // over.
    Invalidate();
    if (IsLoading())
        return;
    if (TComponent* owner = Owner())
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* linked = ObjectCast<TQRLinkedHeader>(owner->Components(i)); linked && linked->Header() == this) {
                linked->HeaderMoved();
                linked->Invalidate();
            }
}

void TQrHeader::SetColumns(const QString& v)
{
    // Every setter here stores the value and calls Changed without comparing, so setting the same
    // value still repaints and realigns linked printables.
    columns_ = v;
    Changed();
}

void TQrHeader::SetHeaderStyle(TQrHeaderStyle v)
{
    headerStyle_ = v;
    Changed();
}

void TQrHeader::SetHeaderColor(TColor v)
{
    headerColor_ = v;
    Changed();
}

void TQrHeader::SetLineColors(bool v)
{
    lineColors_ = v;
    // Turning one mode on clears the other, while turning it off leaves the other alone.
    // LineColors true followed by ColumnColors true ends with only column colours.
    if (v)
        columnColors_ = false;
    Changed();
}

void TQrHeader::SetLineColor1(TColor v)
{
    lineColor1_ = v;
    Changed();
}

void TQrHeader::SetLineColor2(TColor v)
{
    lineColor2_ = v;
    Changed();
}

void TQrHeader::SetColumnColors(bool v)
{
    columnColors_ = v;
    if (v)
        lineColors_ = false;
    Changed();
}

void TQrHeader::SetColumnColor1(TColor v)
{
    columnColor1_ = v;
    Changed();
}

void TQrHeader::SetColumnColor2(TColor v)
{
    columnColor2_ = v;
    Changed();
}

void TQrHeader::SetLineHorz(bool v)
{
    lineHorz_ = v;
    Changed();
}

void TQrHeader::SetLineVert(bool v)
{
    lineVert_ = v;
    Changed();
}

TColor TQrHeader::NextLineColor()
{
    // Any value other than 1 becomes 1. After the header resets the counter to 1, successive calls
    // return LineColor2, LineColor1, LineColor2 and so on.
    counter_ = counter_ == 1 ? 2 : 1;
    return counter_ == 1 ? lineColor1_ : lineColor2_;
}

void TQrHeader::FillColumns(TCanvas& canvas, const TRect& fill, const std::vector<int>& boundaries) const
{
    // Columns alternate starting with ColumnColor1. Boundaries {0, 100, 200} fill 0–100 with
    // ColumnColor1 and 100–200 with ColumnColor2, over fill's top to bottom.
    for (size_t i = 1; i < boundaries.size(); ++i)
        FillWith(canvas, Rect(boundaries[i - 1], fill.Top, boundaries[i], fill.Bottom),
                 i % 2 == 1 ? columnColor1_ : columnColor2_);
}

void TQrHeader::DrawInnerLines(TCanvas& canvas, const TRect& rect, const std::vector<int>& boundaries, int count) const
{
    TakePen(canvas, lineVertPen_->Color(), lineVertPen_->Style());
    // The first and last boundaries are skipped because they are the side edges, which the frame
    // draws. Inner runs grow to the right of each boundary.
    for (size_t i = 1; i + 1 < boundaries.size(); ++i)
        VerticalRun(canvas, boundaries[i], rect.Top, rect.Bottom, count, true);
}

void TQrHeader::Draw(TCanvas& canvas, const TRect& rect, bool printing, double)
{
    // A print uses the device boundaries Print stored; design painting recomputes them from the
    // rectangle's width.
    const std::vector<int> boundaries = printing ? boundaries_ : QRColumnBoundaries(columns_, rect.Width());
    // hsColor takes precedence over both colour modes. The counter is reset to 1 only in the
    // LineColors branch.
    if (headerStyle_ == hsColor) {
        FillWith(canvas, rect, headerColor_);
    } else if (lineColors_) {
        FillWith(canvas, rect, lineColor1_);
        counter_ = 1;
    } else if (columnColors_) {
        FillColumns(canvas, rect, boundaries);
    }
    if (lineHorz_) {
        TakePen(canvas, lineHorzPen_->Color(), lineHorzPen_->Style());
        // The rule grows upward from Bottom - 1.
        HorizontalRun(canvas, rect.Bottom - 1, rect.Left, rect.Right, LineCount(lineHorzPen_->Width(), printing),
                      false);
    }
    if (lineVert_)
        DrawInnerLines(canvas, rect, boundaries, LineCount(lineVertPen_->Width(), printing));
    // The frame is drawn last so it lies over fills and rules. Top and left runs grow inward, the
    // bottom run ends at rect.Bottom and the right run ends at Right - 1.
    const TQRFrame& frame = *Frame();
    TakePen(canvas, frame.Color(), frame.Style());
    const int n = LineCount(frame.Width(), printing);
    if (frame.DrawTop())
        HorizontalRun(canvas, rect.Top, rect.Left, rect.Right, n, true);
    if (frame.DrawBottom())
        HorizontalRun(canvas, rect.Bottom, rect.Left, rect.Right, n, false);
    if (frame.DrawLeft())
        VerticalRun(canvas, rect.Left, rect.Top, rect.Bottom, n, true);
    if (frame.DrawRight())
        VerticalRun(canvas, rect.Right - 1, rect.Top, rect.Bottom, n, false);
}

void TQrHeader::Realign()
{
    // The header sits on the band's bottom.
    const int bandHeight = BandHeight();
    // Example: band height 40 and header height 20 give top 20. The comparison avoids SetBounds,
    // and with it Changed, when the header is already in place.
    if (bandHeight >= 0 && Top() != bandHeight - Height())
        SetBounds(Left(), bandHeight - Height(), Width(), Height());
}

void TQrHeader::Prepare()
{
    TQRBaseHeader::Prepare();
    // Page 0 marks the header as not printed in this run, so no footer extends its lines from an
    // earlier run.
    counter_ = 1;
    printedTop_ = 0;
    printedPage_ = 0;
}

void TQrHeader::Print(double ofsX, double ofsY)
{
    TQRPrinter* printer = QRPrinter();
    if (!ParentReport() || !printer || !IsEnabled())
        return;
    DoRealign();
    // The boundaries must be stored before the base Print calls Draw. The printed top and page are
    // recorded on every pass, not just the final one.
    boundaries_ = DeviceBoundaries(columns_, ofsX);
    printedTop_ = DeviceRect(ofsX, ofsY).Top;
    printedPage_ = printer->PageNumber();
    TQRBaseHeader::Print(ofsX, ofsY);
}

void TQrHeader::SetBounds(int left, int top, int width, int height)
{
    // The change is measured before the base applies the new bounds. Linked printables are told
    // only when a bound really differs.
    const bool moved = left != Left() || top != Top() || width != Width() || height != Height();
    TQRBaseHeader::SetBounds(left, top, width, height);
    if (moved && lineHorzPen_)
        Changed();
}

// ---------------------------------------------------------------- linked

void TQRLinkedHeader::SetHeader(TQrHeader* header)
{
    header_ = header;
    // The printable takes the header's left and width but keeps its own top; its height becomes
    // the band's, or stays as it is without a band. While loading, only the link is stored.
    if (header && !IsLoading()) {
        const int bandHeight = BandHeight();
        SetBounds(header->Left(), Top(), header->Width(), bandHeight >= 0 ? bandHeight : Height());
    }
    Invalidate();
}

void TQRLinkedHeader::HeaderRemoved(TQrHeader* header)
{
    // A notice about any other header is ignored.
    if (header_.Get() == header) {
        header_ = nullptr;
        Invalidate();
    }
}

void TQRLinkedHeader::Print(double ofsX, double ofsY)
{
    TQrHeader* header = Header();
    if (!header || !QRPrinter())
        return;
    DoRealign();
    // The columns come from the header's text laid over this printable's own left and width.
    // Realign matches those to the header's, so the rules line up.
    boundaries_ = DeviceBoundaries(header->Columns(), ofsX);
    TQRBaseHeader::Print(ofsX, ofsY);
}

// ---------------------------------------------------------------- TQrLine

TQrLine::TQrLine(TComponent* owner) : TQRLinkedHeader(owner) {}

void TQrLine::SetColumnLeft(int v)
{
    if (v < 0)
        return;
    columnLeft_ = v;
}

void TQrLine::Realign()
{
    TQrHeader* header = Header();
    const int bandHeight = BandHeight();
    if (!header || bandHeight < 0)
        return;
    // The line takes the header's left and width, top 0 and the full band height. Without a header
    // or a band it stays where it is.
    if (Left() != header->Left() || Top() != 0 || Width() != header->Width() || Height() != bandHeight)
        SetBounds(header->Left(), 0, header->Width(), bandHeight);
}

QString TQrLine::AutoColumnsText() const
{
    auto* band = ObjectCast<TWinControl>(Parent());
    if (!band || Width() <= 0)
        return {};
    std::vector<double> positions;
    bool first = true;
    for (TControl* c : band->ControlList()) {
        // Only printables on the same parent whose left edge lies within the line's span count.
        // The one skipped is the first in the band's control order, which need not be the
        // leftmost.
        if (c == this || !ObjectCast<TQRPrintable>(c) || c->Left() < Left() || c->Left() > Left() + Width())
            continue;
        // The first printable opens the first column.
        if (first) {
            first = false;
            continue;
        }
        // Example: Left 0, Width 400 and ColumnLeft 4 put a printable at 110 at (110 − 4) / 400 ×
        // 100 = 26.5. A printable closer than ColumnLeft gives a negative percentage, which
        // QRColumnBoundaries clamps to 0.
        positions.push_back(static_cast<double>(c->Left() - Left() - columnLeft_) / Width() * 100);
    }
    std::sort(positions.begin(), positions.end());
    QStringList items;
    for (double p : positions)
        items.push_back(QString::number(p, 'f', 3));  // "." whatever the locale
    // With positions 26.5 and 51.5 the text is "26.500;51.500". ReadPercentage reads it back in
    // any locale through its C-locale fallback.
    return items.join(QLatin1Char(';'));
}

void TQrLine::SetAutoColumns(bool)
{
    if (IsLoading() || !Parent())
        return;
    // The value passed in is ignored. An empty result, when fewer than two printables lie on the
    // line, leaves the header's columns unchanged.
    const QString text = AutoColumnsText();
    if (!text.isEmpty())
        if (TQrHeader* header = Header())
            header->SetColumns(text);
}

void TQrLine::Draw(TCanvas& canvas, const TRect& rect, bool printing, double)
{
    TQrHeader* header = Header();
    if (!header)
        return;
    const std::vector<int> boundaries = printing ? boundaries_ : QRColumnBoundaries(header->Columns(), rect.Width());
    // When printing, each line advances the header's counter and takes the next colour; design
    // painting shows LineColor1 without advancing it.
    if (header->LineColors())
        FillWith(canvas, rect, printing ? header->NextLineColor() : header->LineColor1());
    else if (header->ColumnColors())
        header->FillColumns(canvas, rect, boundaries);
    if (header->LineVert())
        header->DrawInnerLines(canvas, rect, boundaries, LineCount(header->LineVertPen()->Width(), printing));
    if (header->LineHorz()) {
        TakePen(canvas, header->LineHorzPen()->Color(), header->LineHorzPen()->Style());
        HorizontalRun(canvas, rect.Bottom - 1, rect.Left, rect.Right,
                      LineCount(header->LineHorzPen()->Width(), printing), false);
    }
    // Only the frame's side runs are drawn here, with no top or bottom, so stacked lines form
    // continuous columns.
    const TQRFrame& frame = *header->Frame();
    TakePen(canvas, frame.Color(), frame.Style());
    const int n = LineCount(frame.Width(), printing);
    if (frame.DrawLeft())
        VerticalRun(canvas, rect.Left, rect.Top, rect.Bottom, n, true);
    if (frame.DrawRight())
        VerticalRun(canvas, rect.Right - 1, rect.Top, rect.Bottom, n, false);
}

// ---------------------------------------------------------------- TQrFooter

TQrFooter::TQrFooter(TComponent* owner) : TQRLinkedHeader(owner) {}

void TQrFooter::Realign()
{
    TQrHeader* header = Header();
    // The footer takes the header's left and width and top 0, but keeps its own height.
    if (header && (Left() != header->Left() || Top() != 0 || Width() != header->Width()))
        SetBounds(header->Left(), 0, header->Width(), Height());
}

void TQrFooter::Draw(TCanvas& canvas, const TRect& rect, bool printing, double)
{
    TQrHeader* header = Header();
    if (!header)
        return;
    const std::vector<int> boundaries = printing ? boundaries_ : QRColumnBoundaries(header->Columns(), rect.Width());
    // The column lines run up to the header printed last on this page, so
    // they join its own.
    TRect lines = rect;
    const TQRPrinter* printer = QRPrinter();
    // Example: the header printed at device top 500 on page 3 and the footer at 1200 on page 3
    // give lines from 500. If the footer is on page 4, its lines start at 1200.
    if (printing && printer && header->PrintedPage() == printer->PageNumber() && header->PrintedTop() < rect.Top)
        lines.Top = header->PrintedTop();
    // Only the footer's own rectangle is filled.
    if (header->LineColors())
        FillWith(canvas, rect, printing ? header->NextLineColor() : header->LineColor1());
    else if (header->ColumnColors())
        header->FillColumns(canvas, rect, boundaries);
    if (header->LineVert())
        header->DrawInnerLines(canvas, lines, boundaries, LineCount(header->LineVertPen()->Width(), printing));
    const TQRFrame& frame = *header->Frame();
    TakePen(canvas, frame.Color(), frame.Style());
    const int n = LineCount(frame.Width(), printing);
    if (frame.DrawLeft())
        VerticalRun(canvas, lines.Left, lines.Top, lines.Bottom, n, true);
    if (frame.DrawRight())
        VerticalRun(canvas, lines.Right - 1, lines.Top, lines.Bottom, n, false);
    // The bottom run ends at rect.Bottom and closes the grid. The footer draws no top run.
    if (frame.DrawBottom())
        HorizontalRun(canvas, rect.Bottom, rect.Left, rect.Right, n, false);
}

}  // namespace lum
