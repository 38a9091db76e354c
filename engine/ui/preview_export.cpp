#include "engine/ui/preview_export.h"

#include "engine/page_list.h"

namespace lum {

namespace {

class TNoFilters : public TQRPreviewExporter {
public:
    QString SaveDialogFilter() const override { return QRSavedReportDialogFilter(); }
    void Export(int, const QString&, TQRPrinter&) override {}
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
    static TNoFilters none;
    return Installed() ? *Installed() : none;
}

std::unique_ptr<TQRPreviewExporter> SetQRPreviewExporter(std::unique_ptr<TQRPreviewExporter> exporter)
{
    std::unique_ptr<TQRPreviewExporter> previous = std::move(Installed());
    Installed() = std::move(exporter);
    return previous;
}

}  // namespace lum
