/*
 * Installs the enhanced export filters: each kind is bound to its filter class and a factory, the
 * filters component is registered for streaming, then the printables are registered and the
 * settings object is made.
 */
#include "export/register_ks_filters.h"

#include "export/ks_export_settings.h"
#include "export/ks_html_filter.h"
#include "export/ks_image_filters.h"
#include "export/ks_metafile_filters.h"
#include "export/ks_pdf_filter.h"
#include "export/ks_printables.h"
#include "export/ks_rtf_filter.h"

namespace lum {

void RegisterKsQRExportFilters()
{
    // Each entry pairs the class with the factory that builds it, and takes that kind's place.
    SetKsQRFilterClass(fkHTML, {TKsQRHTMLFilter::StaticClass(), &QRExportFilterFactory<TKsQRHTMLFilter>});
    SetKsQRFilterClass(fkPDF, {TKsQRPDFFilter::StaticClass(), &QRExportFilterFactory<TKsQRPDFFilter>});
    SetKsQRFilterClass(fkRTF, {TKsQRRTFFilter::StaticClass(), &QRExportFilterFactory<TKsQRRTFFilter>});
    SetKsQRFilterClass(fkGIF, {TKsQRGIFFilter::StaticClass(), &QRExportFilterFactory<TKsQRGIFFilter>});
    SetKsQRFilterClass(fkJPEG, {TKsQRJPEGFilter::StaticClass(), &QRExportFilterFactory<TKsQRJPEGFilter>});
    SetKsQRFilterClass(fkBMP, {TKsQRBMPFilter::StaticClass(), &QRExportFilterFactory<TKsQRBMPFilter>});
    SetKsQRFilterClass(fkEMF, {TKsQREMFFilter::StaticClass(), &QRExportFilterFactory<TKsQREMFFilter>});
    SetKsQRFilterClass(fkWMF, {TKsQRWMFFilter::StaticClass(), &QRExportFilterFactory<TKsQRWMFFilter>});
    RegisterClass(TKsQRFilters::StaticClass());
    // The printables that report to the document filters, beside the settings.
    RegisterKsQRPrintables();
    // Called for its effect of making the settings object, last, after every kind has its class.
    KsQRExportSettings();
}

}  // namespace lum
