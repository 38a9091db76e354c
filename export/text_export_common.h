// What the text export filters share: the length of a font's character cell
// in page units and the bytes their files are written in.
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

// Text and CSV files are UTF-8, so no character is lost and ASCII text gives
// the bytes it always gave. NUL characters are dropped: readers take them for
// the end of the text.
QByteArray ExportBytes(QStringView text);
// Writes text.size() bytes to out when every character is ASCII and none is
// NUL, which are then the text's ExportBytes; false (out partly written)
// otherwise.
bool NarrowAscii(QStringView text, char* out);
// The HTML table has no declared character set: its text is ASCII, every
// other character an entity (HtmlEscape). NUL is dropped here too.
QByteArray HtmlExportBytes(QStringView text);

}  // namespace lum
