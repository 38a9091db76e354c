// Band kinds: when the generator prints a band, the caption drawn on it at
// design time, the base of new band names, and how wide layout makes it.
#pragma once

#include "framework/core/type_info.h"

#include <QString>

namespace lum {

// Stored in report files by position.
LUM_ENUM(TQRBandType, rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbGroupHeader, rbGroupFooter,
         rbSubDetail, rbColumnHeader, rbOverlay, rbChild)

// "Page Header"; empty outside the enumeration.
QString QRBandKindCaption(TQRBandType kind);
// "PageHeaderBand"; empty outside the enumeration.
QString QRBandKindNameBase(TQRBandType kind);

// Whether layout gives the kind the whole printable width (else one
// column's); group headers and footers span the page when it prints row by row.
bool QRBandKindSpansPage(TQRBandType kind, bool rowByRow);

}  // namespace lum
