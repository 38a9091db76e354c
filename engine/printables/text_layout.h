// The lines a text printable prints: carriage returns split the text, line
// feeds are dropped, and words are fitted into the control's width. The
// measure is handed in, so the rules do not depend on any font.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lum {

// Width of a text in the unit of the width it is fitted into.
using TQRTextWidth = std::function<int(const QString& text)>;

// A text longer than this is wider than any page, so it is never measured:
// its width counts as kQRUnmeasuredWidth. Measuring costs time and memory in
// the text's length; this bounds what one huge text costs.
constexpr int kQRMaxMeasuredLength = 1 << 16;
// Wider than any page, and small enough to add frame widths to.
constexpr int kQRUnmeasuredWidth = 1 << 24;

// The width of text, or kQRUnmeasuredWidth for a text too long to measure.
int QRBoundedWidth(const QString& text, const TQRTextWidth& width);

struct TQRWrapRules {
    int width = 0;         // the control's width
    bool autoSize = true;  // no wrapping: each piece is one line
    bool wordWrap = true;  // without it a piece ends at its first overflow
};

// Whether text is one piece: no carriage return or line feed in it.
bool QRIsOnePiece(const QString& text);

// Appends the formatted lines of text to out. A word runs up to and including
// the next blank or hyphen; a word wider than the control is cut. A piece
// gives at least one line, and no empty line trails what it gave. The work is
// linear in the text's length: no text longer than kQRMaxMeasuredLength is
// measured.
void QRFormatText(const QString& text, const TQRWrapRules& rules, const TQRTextWidth& width, QStringList& out);

}  // namespace lum
