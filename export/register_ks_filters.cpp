#include "export/register_ks_filters.h"

#include "export/ks_export_settings.h"
#include "export/ks_pdf_filter.h"

namespace lum {

void RegisterKsQRExportFilters()
{
    SetKsQRFilterClass(fkPDF, {TKsQRPDFFilter::StaticClass(), &QRExportFilterFactory<TKsQRPDFFilter>});
    RegisterClass(TKsQRFilters::StaticClass());
    KsQRExportSettings();
}

}  // namespace lum
