// Fonts, pens and brushes: the drawing attributes a canvas works with. Each
// tells its owner through OnChange when one of its properties changes.
#pragma once

#include "framework/core/colors.h"
#include "framework/core/events.h"
#include "framework/core/persistent.h"

#include <QColor>

namespace lum {

LUM_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = TSet<TFontStyle>;
LUM_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
LUM_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
LUM_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
         pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)
LUM_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross)

// The fixed RGB value of a colour: system colours resolve through a fixed
// classic scheme, so pages look the same on every desktop; other colours keep
// their low 24 bits.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// a * b / c rounded half away from zero; 0 when c is 0 or the result does not fit.
int MulDiv(int a, int b, int c);

class TGraphicsObject : public TPersistent {
    LUM_OBJECT(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;

protected:
    void Changed();
};

class TFont : public TGraphicsObject {
    LUM_OBJECT(TFont, TGraphicsObject)
public:
    TFont();

    const QString& Name() const { return name_; }
    void SetName(const QString& name);
    // Height in pixels of PixelsPerInch: negative is the character height
    // without internal leading, positive the whole cell.
    int Height() const { return height_; }
    void SetHeight(int height);
    // Points; derived from Height and PixelsPerInch.
    int Size() const;
    void SetSize(int size);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    // Angle of the text line in tenths of a degree, counter-clockwise.
    int Escapement() const { return escapement_; }
    void SetEscapement(int tenths);
    // The resolution Height is expressed in; a canvas sets its device's.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi);

    // Copies a font; between different resolutions the point size is kept.
    void Assign(const TPersistent* source) override;
    bool SameAs(const TFont& other) const;

private:
    QString name_;
    int height_;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int escapement_ = 0;
    int pixelsPerInch_ = 96;
};

class TPen : public TGraphicsObject {
    LUM_OBJECT(TPen, TGraphicsObject)
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    int Width() const { return width_; }
    void SetWidth(int width);  // below 0 becomes 0

    void Assign(const TPersistent* source) override;

private:
    TColor color_ = clBlack;
    TPenMode mode_ = pmCopy;
    TPenStyle style_ = psSolid;
    int width_ = 1;
};

class TBrush : public TGraphicsObject {
    LUM_OBJECT(TBrush, TGraphicsObject)
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);  // a colour on a clear brush makes it solid
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);

    void Assign(const TPersistent* source) override;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

}  // namespace lum
