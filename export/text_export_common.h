// What the text export filters share: the length of a font's character cell
// in page units and the 8-bit bytes their files are written in.
#pragma once

#include <QByteArray>
#include <QStringView>

namespace lum {

class TFont;

// Points to tenths of a millimetre (25.4 / 7.2).
constexpr long double kPointToPageUnits = 3.5277777777777777778L;

// The font's size in points as page units. A size of 0 counts as 10 points
// and a negative size (a font given by its cell height) by its magnitude, so
// nothing divides by zero; no font counts as 10 points.
double CharCellSize(const TFont* font);

// Export files are code page 1252; a character outside it becomes '?'.
QByteArray ExportBytes(QStringView text);

}  // namespace lum
