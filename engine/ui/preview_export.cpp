/*
 * Holds the exporter the preview uses. A static adapter over the filter library serves by default,
 * and SetQRPreviewExporter swaps in an owned replacement kept in a function-local static. The
 * adapter creates one filter per export, runs the printer's export through it and turns the
 * filter's failure flag into an EQRError.
 */
#include "engine/ui/preview_export.h"

#include "engine/errors.h"
#include "engine/pages/export_filter.h"
#include "engine/pages/page_list.h"
#include "engine/pages/printer.h"

namespace lum {

namespace {

// The program's filter library.
class TLibraryFilters : public TQRPreviewExporter {
public:
    QString SaveDialogFilter() const override { return QRExportFilterLibrary().GetSaveDialogFilter(); }
    void Export(int index, const QString& fileName, TQRPrinter& printer) override
    {
        std::unique_ptr<TQRExportFilter> filter = QRExportFilterLibrary().CreateFilter(index, fileName);
        printer.ExportToFilter(filter.get());
        // The filter has shown why; the user still learns that nothing was saved.
        if (filter->Failed())
            throw EQRError(QStringLiteral("The export to %1 failed; nothing was written").arg(fileName));
    }
};

std::unique_ptr<TQRPreviewExporter>& Installed()
{
    static std::unique_ptr<TQRPreviewExporter> exporter;
    return exporter;
}

}  // namespace

TQRPreviewExporter::~TQRPreviewExporter() = default;

QString QRSavedReportDialogFilter()
{
    const QString ext = QString::fromLatin1(qrp::kDefaultExtension);
    return QString::fromLatin1(qrp::kFileDescription) + QStringLiteral("(*.") + ext + QStringLiteral(")|*.") + ext;
}

TQRPreviewExporter& QRPreviewExporter()
{
    static TLibraryFilters library;
    // The installed exporter is looked up on every call, so installing a replacement takes effect
    // at once, and installing null brings the library back.
    return Installed() ? *Installed() : library;
}

std::unique_ptr<TQRPreviewExporter> SetQRPreviewExporter(std::unique_ptr<TQRPreviewExporter> exporter)
{
    std::unique_ptr<TQRPreviewExporter> previous = std::move(Installed());
    Installed() = std::move(exporter);
    return previous;
}

}  // namespace lum
