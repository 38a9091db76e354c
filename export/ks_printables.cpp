/*
 * Wraps the engine's text, shape, picture and rich-text printables so that each Print does the
 * engine's printing and then reports to the document filter the report is exporting through. Text
 * printables announce themselves before printing and hand over their lines afterwards. Shapes and
 * pictures report only afterwards, and rich text is redrawn into a bitmap of the area it filled.
 * Every report goes through ReportingDocumentFilter, so disabled printables, reports that are not
 * exporting and failed filters are passed over.
 */
#include "export/ks_printables.h"

#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "export/ks_document_filter.h"

#include <QImage>

namespace lum {

LUM_REGISTER(TKsQRLabel)
LUM_REGISTER(TKsQRDBText)
LUM_REGISTER(TKsQRExpr)
LUM_REGISTER(TKsQRSysData)
LUM_REGISTER(TKsQRMemo)
LUM_REGISTER(TKsQRExprMemo)
LUM_REGISTER(TKsQRShape)
LUM_REGISTER(TKsQRImage)
LUM_REGISTER(TKsQRDBImage)
LUM_REGISTER(TKsQRRichText)
LUM_REGISTER(TKsQRDBRichText)

namespace {

// Whether text was left over is read before the base prints, since printing advances it. The
// filter is fetched once, so the Before and After calls go to the same filter.
template <class PrintBase>
void PrintText(TQRPrintable* printable, double ofsX, double ofsY, PrintBase printBase)
{
    const bool continues = !printable->Finished();
    TKsQRDocumentFilter* filter = ReportingDocumentFilter(printable);
    if (filter)
        filter->BeforePrintable(printable, ofsX, ofsY);
    printBase();
    // A filter that failed meanwhile is told nothing more.
    if (filter && !filter->Failed())
        filter->AfterTextPrintable(printable, ofsX, ofsY, continues);
}

// The range the rich text just placed, as the filter embeds it.
void ReportRichText(TQRCustomRichText* richText, double ofsX, double ofsY)
{
    TKsQRDocumentFilter* filter = ReportingDocumentFilter(richText);
    TQRPrinter* printer = richText->QRPrinter();
    if (!filter || !printer)
        return;
    // The box is converted to the printer's pixels from the printable's width and the height it
    // actually printed in this band, so a rich text split over bands gives one bitmap per part.
    const int width = printer->XSize(richText->Size()->Native(TQRPrintableSize::kWidth));
    const int height = printer->YSize(richText->PrintedHeight());
    // Nothing is reported when the width or the printed height comes out zero or negative.
    if (width <= 0 || height <= 0)
        return;
    // The bitmap is filled white first so that areas the text does not paint read as paper.
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    richText->PaintOntoBitmap(bitmap);
    filter->AfterRichTextPrintable(richText, ofsX, ofsY, bitmap, !richText->Finished());
}

}  // namespace

TKsQRDocumentFilter* ReportingDocumentFilter(const TQRPrintable* printable)
{
    if (!printable || !printable->Enabled())
        return nullptr;
    TCustomQReport* report = printable->ParentReport();
    if (!report || !report->Exporting())
        return nullptr;
    auto* filter = dynamic_cast<TKsQRDocumentFilter*>(report->ExportFilter());
    // Once a filter has failed, no printable reports to it again.
    return filter && !filter->Failed() ? filter : nullptr;
}

// Each text variant passes the engine's Print as a lambda, so the filter's Before and After calls
// bracket it.
#define LUM_KS_TEXT_PRINT(Class, Base)                                                                                 \
    void Class::Print(double ofsX, double ofsY)                                                                        \
    {                                                                                                                  \
        PrintText(this, ofsX, ofsY, [&] { Base::Print(ofsX, ofsY); });                                                 \
    }

LUM_KS_TEXT_PRINT(TKsQRLabel, TQRLabel)
LUM_KS_TEXT_PRINT(TKsQRDBText, TQRDBText)
LUM_KS_TEXT_PRINT(TKsQRExpr, TQRExpr)
LUM_KS_TEXT_PRINT(TKsQRSysData, TQRSysData)
LUM_KS_TEXT_PRINT(TKsQRMemo, TQRMemo)
LUM_KS_TEXT_PRINT(TKsQRExprMemo, TQRExprMemo)

#undef LUM_KS_TEXT_PRINT

#define LUM_KS_AFTER_PRINT(Class, Base, After)                                                                         \
    void Class::Print(double ofsX, double ofsY)                                                                        \
    {                                                                                                                  \
        Base::Print(ofsX, ofsY);                                                                                       \
        if (TKsQRDocumentFilter* filter = ReportingDocumentFilter(this))                                               \
            filter->After(this, ofsX, ofsY);                                                                           \
    }

LUM_KS_AFTER_PRINT(TKsQRShape, TQRShape, AfterShapePrintable)
LUM_KS_AFTER_PRINT(TKsQRImage, TQRImage, AfterImagePrintable)
LUM_KS_AFTER_PRINT(TKsQRDBImage, TQRDBImage, AfterImagePrintable)

#undef LUM_KS_AFTER_PRINT

void TKsQRRichText::Print(double ofsX, double ofsY)
{
    TQRRichText::Print(ofsX, ofsY);
    ReportRichText(this, ofsX, ofsY);
}

void TKsQRDBRichText::Print(double ofsX, double ofsY)
{
    TQRDBRichText::Print(ofsX, ofsY);
    ReportRichText(this, ofsX, ofsY);
}

void RegisterKsQRPrintables()
{
    // Registers the same eleven classes that the LUM_REGISTER lines above name.
    RegisterClasses({TKsQRLabel::StaticClass(), TKsQRDBText::StaticClass(), TKsQRExpr::StaticClass(),
                     TKsQRSysData::StaticClass(), TKsQRMemo::StaticClass(), TKsQRExprMemo::StaticClass(),
                     TKsQRShape::StaticClass(), TKsQRImage::StaticClass(), TKsQRDBImage::StaticClass(),
                     TKsQRRichText::StaticClass(), TKsQRDBRichText::StaticClass()});
}

}  // namespace lum
