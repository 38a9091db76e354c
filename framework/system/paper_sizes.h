// The printer paper codes the report engine speaks (1 Letter ... 26 E sheet,
// 256 a user-defined size; 0 is "no code") and their page sizes.
#pragma once

#include <QList>
#include <QPageSize>
#include <QSizeF>

#include <vector>

namespace lum {

constexpr int kPaperCodeNone = 0;
constexpr int kPaperCodeFirst = 1;   // Letter
constexpr int kPaperCodeLast = 26;   // E sheet
constexpr int kPaperCodeUser = 256;  // user-defined size

// The page size a paper code prints on; an invalid QPageSize for 0, 256 and
// unknown codes.
QPageSize PageSizeOfPaperCode(int code);
// The first code printed on this page size (sizes are compared in portrait,
// within half a millimetre); kPaperCodeUser when no code fits, kPaperCodeNone
// for an invalid size.
int PaperCodeOfPageSize(const QPageSize& size);
// The distinct codes of a list of page sizes, in code order; the user-defined
// code last when any size had no code.
std::vector<int> PaperCodesOf(const QList<QPageSize>& sizes);

// Bin (paper source) codes.
constexpr int kBinUpper = 1;
constexpr int kBinLower = 2;
constexpr int kBinMiddle = 3;
constexpr int kBinManual = 4;
constexpr int kBinEnvelope = 5;
constexpr int kBinEnvManual = 6;
constexpr int kBinAuto = 7;
constexpr int kBinTractor = 8;
constexpr int kBinSmallFormat = 9;
constexpr int kBinLargeFormat = 10;
constexpr int kBinLargeCapacity = 11;
constexpr int kBinCassette = 14;

}  // namespace lum
