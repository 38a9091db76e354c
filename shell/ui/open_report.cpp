/*
 * Opens a named file for preview or print. A name with the saved-report extension has its stored
 * pages loaded into a local TQRPrinter; any other name goes to RunReportFile. LastPrintedFile asks
 * the current printer device for its output file, but only when that device is a PDF device.
 */
#include "shell/ui/open_report.h"

#include "document/report_run.h"
#include "engine/pages/page_list.h"
#include "engine/pages/printer.h"
#include "engine/ui/qr_standard_preview.h"
#include "framework/system/pdf_printer.h"

#include <QFileInfo>

namespace lum {

bool IsSavedReportFile(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String(qrp::kDefaultExtension), Qt::CaseInsensitive) == 0;
}

void OpenReportFile(const QString& fileName, bool preview)
{
    if (!IsSavedReportFile(fileName)) {
        RunReportFile(fileName, preview);
        return;
    }
    // A page store of its own, freed once shown or printed.
    TQRPrinter printer;
    printer.Load(fileName);
    // An empty page store is refused with EShellError rather than shown or printed blank.
    if (printer.PageCount() == 0)
        throw EShellError(QStringLiteral("%1 holds no pages").arg(fileName));
    printer.SetTitle(QFileInfo(fileName).completeBaseName());
    if (preview)
        TQRStandardPreviewInterface().ShowModal(printer);
    else
        printer.Print();
}

QString LastPrintedFile()
{
    TPrinters& printers = TPrinters::Instance();
    if (printers.Count() == 0)
        return {};
    try {
        // A printer lookup that throws EPrinter counts as no output file.
        if (auto* pdf = dynamic_cast<TPdfPrinterDevice*>(&printers.Printer()))
            return pdf->LastOutputFile();
    } catch (const EPrinter&) {
    }
    return {};
}

}  // namespace lum
