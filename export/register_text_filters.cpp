/*
 * Adds the CSV, HTML and plain text filters to a filter library, by default the program's own.
 */
#include "export/register_text_filters.h"

#include "engine/pages/export_filter.h"
#include "export/ascii_export_filter.h"
#include "export/csv_filter.h"
#include "export/html_document_filter.h"

namespace lum {

void RegisterTextExportFilters(TQRExportFilterLibrary& library)
{
    library.Add<TQRCommaSeparatedFilter>();
    library.Add<TQRHTMLDocumentFilter>();
    library.Add<TQRAsciiExportFilter>();
}

void RegisterTextExportFilters() { RegisterTextExportFilters(QRExportFilterLibrary()); }

}  // namespace lum
