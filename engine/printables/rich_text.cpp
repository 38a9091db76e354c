/*
 * Registers the rich-text printables and implements how they lay out, print and replay their text.
 * Print loads the record when the last print finished and lays the source document out on the
 * printer's canvas, or on a measuring canvas at the printer's resolution when there is none. Under
 * AutoStretch it grows the band step by step, then fills, draws, frames and passes each placed
 * line to an export filter. It records the placed character range and height, which PrintedHeight
 * and PaintOntoBitmap read later to rebuild the same lines. The database variant swaps the child's
 * document for field contents during a run and restores it afterwards.
 */
#include "engine/printables/rich_text.h"

#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/pages/export_filter.h"
#include "engine/pages/printer.h"
#include "framework/data/field_types.h"
#include "framework/format/rounding.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/richedit/rich_layout.h"
#include "framework/richedit/rtf_reader.h"

#include <QImage>

#include <cmath>

namespace lum {

LUM_REGISTER(TQRRichEdit)

// clang-format off
LUM_REGISTER(TQRCustomRichText,
    Prop("Alignment",   &Self::Alignment, &Self::SetAlignment).Default(taLeftJustify),
    Prop("AutoStretch", &Self::AutoStretch, &Self::SetAutoStretch).Default(false),
    Prop("Color",       &Self::RichColor, &Self::SetRichColor).Type(TColorTypeInfo()).Default(clWhite),
    Prop("Font",        &Self::RichFont, &Self::SetRichFont).Stored(&Self::IsRichFontStored))
// clang-format on

// clang-format off
LUM_REGISTER(TQRRichText,
    Prop("Lines",          &Self::Lines, &Self::SetLines),
    Prop("ParentRichEdit", &Self::ParentRichEdit, &Self::SetParentRichEdit))
// clang-format on

// clang-format off
LUM_REGISTER(TQRDBRichText,
    Prop("DataField", &Self::DataField, &Self::SetDataField),
    Prop("DataSet",   &Self::DataSet, &Self::SetDataSet))
// clang-format on

TQRRichEdit::TQRRichEdit(TComponent* owner) : TCustomRichEdit(owner)
{
    SetColor(clWhite);
    // Not a tab stop, so keyboard focus does not move into the printable's child.
    SetTabStop(false);
}

// ---------------------------------------------------------------- TQRCustomRichText

TQRCustomRichText::TQRCustomRichText(TComponent* owner) : TQRPrintable(owner), richEdit_(new TQRRichEdit(this))
{
    richEdit_->SetParent(this);
    // The child starts on its parent's font, so the Font property is stored only once ParentFont
    // is off.
    richEdit_->SetParentFont(true);
    // Default 100 x 100; BoundsChanged then gives the child 98 x 98 at (1, 1).
    SetBounds(Left(), Top(), 100, 100);
}

TQRCustomRichText::~TQRCustomRichText() = default;

void TQRCustomRichText::BoundsChanged()
{
    TQRPrintable::BoundsChanged();
    if (richEdit_)
        richEdit_->SetBounds(1, 1, std::max(0, Width() - 2), std::max(0, Height() - 2));
}

void TQRCustomRichText::SetAlignment(TAlignment value)
{
    TQRPrintable::SetAlignment(value);
    // Set on both, so the base's alignment and the text's alignment agree.
    richEdit_->SetAlignment(value);
}

void TQRCustomRichText::Prepare()
{
    TQRPrintable::Prepare();
    // Each run starts finished with nothing placed, so PrintedHeight and PaintOntoBitmap use the
    // control's own box until the first print.
    lastPosition_ = 0;
    noProgress_ = false;
    printEnd_ = -1;
    SetFinished(true);
}

void TQRCustomRichText::Unprepare()
{
    lastPosition_ = 0;
    noProgress_ = false;
    printEnd_ = -1;
    SetFinished(true);
    TQRPrintable::Unprepare();
}

void TQRCustomRichText::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    // Without a report or printer, or when disabled, nothing is printed and the last recorded
    // range stays.
    if (!report || !printer || !IsEnabled())
        return;
    // A finished state means a new record: the continuation state resets and the record's text is
    // loaded; otherwise the text continues from lastPosition_.
    if (Finished()) {
        lastPosition_ = 0;
        noProgress_ = false;
        LoadRecord();
    }
    const TRichDocument& document = Source()->Document();
    const int length = document.Length();
    const int start = Finished() ? 0 : lastPosition_;

    const TQRPrintableSize& size = *Size();
    const double left = ofsX + size.Native(TQRPrintableSize::kLeft);
    const double top = ofsY + size.Native(TQRPrintableSize::kTop);
    const double width = size.Native(TQRPrintableSize::kWidth);
    const double height = size.Native(TQRPrintableSize::kHeight);
    const TRect rect =
        Rect(printer->XPos(left), printer->YPos(top), printer->XPos(left + width), printer->YPos(top + height));
    // Pixel height from the box's top pixel to its bottom grown by growth report units, so it
    // follows the printer's own rounding of both edges.
    auto heightFor = [&](double growth) { return printer->YPos(top + height + growth) - rect.Top; };

    // Lines break with the measures of the device that prints them.
    TCanvas* canvas = printer->Canvas();
    std::unique_ptr<TMeasureCanvas> stand;
    if (!canvas)
        stand = std::make_unique<TMeasureCanvas>(std::max(1, RoundClamped(printer->XFactor() * 254)),
                                                 std::max(1, RoundClamped(printer->YFactor() * 254)));
    TCanvasMeasurer measurer(canvas ? *canvas : *stand);

    auto* band = dynamic_cast<TQRCustomBand*>(Parent());
    // Stretching needs a band to grow and some text; otherwise the text stays within the control's
    // height.
    const bool stretch = autoStretch_ && band && !document.Empty();
    double growth = 0;
    TRichLayout layout;
    int lines = 0;
    // When nothing is left to lay out, next stays at or past the end and the print finishes.
    int next = std::max(start, length);
    bool finished = true;
    bool clipFirst = false;
    if (start < length && !document.Empty()) {
        // Measured first, the band grown, then drawn once.
        const int pageBottom = printer->YPos(printer->VisibleLength());
        // With stretch, lines are laid out down to the page's visible bottom, or to the box's
        // bottom when that is lower. Lines below the current box are then already measured when
        // the band grows.
        const int limit = stretch ? std::max(heightFor(0), pageBottom - rect.Top) : heightFor(0);
        layout = LayoutRich(document, measurer, std::max(1, rect.Width()), start, limit);
        if (stretch) {
            bool hasExpanded = false;
            // Each step asks the report for kStretchStep more; the loop stops once all text fits
            // or the report grows the band no further (extent not above growth).
            while (FitPosition(layout, heightFor(growth)) < length) {
                double extent = growth;
                report->ExpandBand(band, extent, hasExpanded, kStretchStep);
                if (!(extent > growth))
                    break;
                growth = extent;
            }
        }
        lines = FittingLines(layout, heightFor(growth));
        next = FitPosition(layout, heightFor(growth));
        if (next < length && stretch) {
            // The rest goes on the next page or column; a line that did not
            // fit there either is printed clipped, and the text ends.
            if (lines > 0 || !noProgress_) {
                finished = false;
                noProgress_ = lines == 0;
            } else {
                clipFirst = true;
            }
        } else if (lines == 0 && next < length) {
            clipFirst = true;
        }
    }
    if (clipFirst && !layout.lines.empty())
        lines = 1;

    const TRect area = Rect(rect.Left, rect.Top, rect.Right, rect.Top + heightFor(growth));
    // Drawing needs the final pass and a real canvas; earlier passes only lay out and advance the
    // state.
    if (report->FinalPass() && canvas) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(RichColor());
        canvas->FillRect(area);
        // The clip is saved and restored so the clip for a cut line does not reach later drawing.
        const int saved = canvas->SaveDC();
        if (clipFirst)
            canvas->IntersectClipRect(area);
        RenderRich(document, layout, lines, *canvas, TPoint{rect.Left, rect.Top});
        canvas->RestoreDC(saved);
        if (Frame()->AnyFrame())
            Frame()->PaintIt(*canvas, area, printer->XFactor(), printer->YFactor());
    }
    // Line positions go back to report units by dividing by the factors, which must be positive
    // for that division.
    if (TQRExportFilter* filter = report->ExportFilter(); filter && printer->XFactor() > 0 && printer->YFactor() > 0) {
        for (int i = 0; i < lines && i < static_cast<int>(layout.lines.size()); ++i) {
            const TRichLine& line = layout.lines[static_cast<size_t>(i)];
            const QString text = RichLineText(document, line);
            if (!text.isEmpty())
                filter->TextOut(left + line.left / printer->XFactor(), top + line.top / printer->YFactor(), RichFont(),
                                RichColor(), taLeftJustify, text);
        }
    }
    printStart_ = start;
    printedHeight_ = height + growth;
    // The range ends where the last placed line ends; with no line placed it is empty at start.
    printEnd_ = lines > 0 && lines <= static_cast<int>(layout.lines.size())
        ? layout.lines[static_cast<size_t>(lines - 1)].cpEnd
        : start;
    lastPosition_ = finished ? 0 : next;
    SetFinished(finished);
}

double TQRCustomRichText::PrintedHeight() const
{
    return printEnd_ < 0 ? Size()->Native(TQRPrintableSize::kHeight) : printedHeight_;
}

void TQRCustomRichText::PaintOntoBitmap(QImage& image) const
{
    image.fill(ToQColor(RichColor()));
    const TRichDocument& document = Source()->Document();
    // Before any print printEnd_ is -1 and the whole document is shown; afterwards only the last
    // placed range.
    const int start = printEnd_ < 0 ? 0 : printStart_;
    const int end = printEnd_ < 0 ? document.Length() : printEnd_;
    if (image.isNull() || document.Empty() || start >= end)
        return;
    // The image's resolution follows from the box it covers, so lines break
    // where they broke on the page.
    const double width = Size()->Native(TQRPrintableSize::kWidth);
    const double height = PrintedHeight();
    // Resolution so the image spans the control's report width: 472 pixels over 2000 units gives
    // round(472 * 254 / 2000) = 60 per inch.
    const int ppiX = width > 0 ? std::max(1, RoundClamped(image.width() * 254 / width)) : ScreenPixelsPerInch();
    const int ppiY = height > 0 ? std::max(1, RoundClamped(image.height() * 254 / height)) : ScreenPixelsPerInch();
    TPainterCanvas canvas(&image, ppiX, ppiY);
    TCanvasMeasurer measurer(canvas);
    const TRichLayout layout = LayoutRich(document, measurer, image.width(), start, image.height());
    int lines = 0;
    // Counts the lines that start before end, leaving out text past the printed range.
    while (lines < static_cast<int>(layout.lines.size()) && layout.lines[static_cast<size_t>(lines)].cpStart < end)
        ++lines;
    canvas.IntersectClipRect(Rect(0, 0, image.width(), image.height()));
    RenderRich(document, layout, lines, canvas, TPoint{0, 0});
    canvas.End();
}

// ---------------------------------------------------------------- TQRRichText

TQRRichText::TQRRichText(TComponent* owner) : TQRCustomRichText(owner) {}

TCustomRichEdit* TQRRichText::Source() const
{
    if (TCustomRichEdit* parent = parentRichEdit_.Get())
        return parent;
    return RichEdit();
}

// ---------------------------------------------------------------- TQRDBRichText

TQRDBRichText::TQRDBRichText(TComponent* owner) : TQRCustomRichText(owner) {}

TQRDBRichText::~TQRDBRichText() = default;

void TQRDBRichText::Prepare()
{
    TQRCustomRichText::Prepare();
    TField* field = link_.Resolve();
    // Only blob-typed fields hold the text; with any other field LoadRecord leaves the child's
    // document as it is.
    textField_ = field && IsBlobType(field->DataType());
    if (textField_) {
        // The stored text comes back when the run ends.
        saved_ = std::make_unique<TRichDocument>(RichEdit()->Document());
        RichEdit()->Document().Clear();
    }
}

void TQRDBRichText::Unprepare()
{
    link_.Forget();
    textField_ = false;
    // Moving out of saved_ empties it, so a second Unprepare restores nothing.
    if (std::unique_ptr<TRichDocument> saved = std::move(saved_))
        RichEdit()->SetDocument(*saved);
    TQRCustomRichText::Unprepare();
}

void TQRDBRichText::LoadRecord()
{
    if (!textField_)
        return;
    TRichDocument& document = RichEdit()->Document();
    TField* field = link_.Field();
    try {
        // A missing field and a null one both give empty text; ftBlob and ftGraphic are read as
        // bytes, other blob types as a string.
        if (!field || field->IsNull())
            document.Clear();
        else if (field->DataType() == ftBlob || field->DataType() == ftGraphic)
            LoadRichText(document, field->AsBytes());
        else
            LoadRichText(document, field->AsString());
    } catch (const Exception&) {
        document.Clear();  // a value that cannot be read prints as no text
    }
}

}  // namespace lum
