// The listing the export benchmarks drive a filter with: rows of five
// fields (a name with markup characters and four numbers), 50 rows a page.
#pragma once

#include "engine/pages/export_filter.h"

namespace lum::bench {

constexpr int kListingFields = 5;
constexpr int kListingRowsPerPage = 50;

inline void ExportListing(TQRExportFilter& filter, int rows)
{
    TFont base;
    base.SetName(QStringLiteral("Arial"));
    base.SetSize(10);
    filter.Start(2100, 2970, &base);
    filter.EndPage();
    for (int row = 0; row < rows; ++row) {
        const int onPage = row % kListingRowsPerPage;
        if (onPage == 0)
            filter.NewPage();
        const double y = 100 + onPage * 45.0;
        for (int f = 0; f < kListingFields; ++f) {
            const QString text =
                f == 0 ? QStringLiteral("Customer (%1) & sons").arg(row) : QString::number(row * 1.25 + f, 'f', 2);
            filter.TextOut(100 + f * 380, y, &base, clWhite, f == 0 ? taLeftJustify : taRightJustify, text);
        }
        if (onPage == kListingRowsPerPage - 1 || row == rows - 1)
            filter.EndPage();
    }
    filter.Finish();
}

}  // namespace lum::bench
