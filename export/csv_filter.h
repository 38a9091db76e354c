// The comma-separated export: every line of a page's grid becomes one record
// of quoted fields.
#pragma once

#include "export/abstract_export_filter.h"

namespace lum {

// The program-wide field separator, read each time one is written; ",".
QChar CsvSeparator();
void SetCsvSeparator(QChar separator);

class TQRCommaSeparatedFilter : public TQRAbstractExportFilter {
    LUM_OBJECT(TQRCommaSeparatedFilter, TQRAbstractExportFilter)
public:
    using TQRAbstractExportFilter::TQRAbstractExportFilter;

    QString GetDescription() const override;
    QString GetExtension() const override;
    QString GetFilterName() const override;

protected:
    void StorePage() override;
};

}  // namespace lum
