// What the preview's Save command offers besides the saved-report file: the
// export filters of the filter library. The preview reaches them only
// through this seam, which the program's filter library answers unless a
// test installs another.
#pragma once

#include <QString>

#include <memory>

namespace lum {

class TQRPrinter;

class TQRPreviewExporter {
public:
    virtual ~TQRPreviewExporter();
    // The save dialog's filter: the saved-report type first, then one pair
    // per filter in library order.
    virtual QString SaveDialogFilter() const = 0;
    // Creates the filter of library entry index for fileName, hands it to
    // the printer's export callback and frees it.
    virtual void Export(int index, const QString& fileName, TQRPrinter& printer) = 0;
};

// The saved-report type alone: "QReport file(*.QRP)|*.QRP" (the library's
// text has no blank before the parenthesis).
QString QRSavedReportDialogFilter();

// The exporter in force: the program's filter library unless one is installed.
TQRPreviewExporter& QRPreviewExporter();
// Installs exporter and returns the previous one (null for the default).
std::unique_ptr<TQRPreviewExporter> SetQRPreviewExporter(std::unique_ptr<TQRPreviewExporter> exporter);

}  // namespace lum
