/*
 * Maps band kinds to their text and layout width. kKinds is indexed by the enum value, so its rows
 * must stay in TQRBandType's order; any value outside 0 to kKindCount-1 yields an empty string.
 */
#include "engine/model/band_kinds.h"

namespace lum {

namespace {
struct TKindText {
    const char* caption;
    const char* nameBase;
};
constexpr TKindText kKinds[] = {
    {"Title", "TitleBand"},
    {"Page Header", "PageHeaderBand"},
    {"Detail", "DetailBand"},
    {"Page Footer", "PageFooterBand"},
    {"Summary", "SummaryBand"},
    {"Group Header", "GroupHeaderBand"},
    {"Group Footer", "GroupFooterBand"},
    {"Sub Detail", "SubDetailBand"},
    {"Column Header", "ColumnHeaderBand"},
    {"Overlay", "OverlayBand"},
    {"Child", "ChildBand"},
};
// Counts the table rows; with all 11 kinds listed, rbChild (10) is the last valid index.
constexpr int kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);
}  // namespace

QString QRBandKindCaption(TQRBandType kind)
{
    return kind >= 0 && kind < kKindCount ? QString::fromLatin1(kKinds[kind].caption) : QString();
}

QString QRBandKindNameBase(TQRBandType kind)
{
    return kind >= 0 && kind < kKindCount ? QString::fromLatin1(kKinds[kind].nameBase) : QString();
}

// Title, page header, page footer, summary and overlay bands always span the page; group bands
// span it only when rowByRow is true, and every other kind gets one column's width.
bool QRBandKindSpansPage(TQRBandType kind, bool rowByRow)
{
    switch (kind) {
    case rbTitle:
    case rbPageHeader:
    case rbPageFooter:
    case rbSummary:
    case rbOverlay:
        return true;
    case rbGroupHeader:
    case rbGroupFooter:
        return rowByRow;
    default:
        return false;
    }
}

}  // namespace lum
