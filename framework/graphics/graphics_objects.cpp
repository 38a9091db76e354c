/*
 * Defines the font, pen and brush attribute objects, plus the colour and rounding helpers they
 * use. A setter stores a new value and calls Changed, which fires OnChange, only when the value
 * actually differs. Assign copies all fields at once and fires a single change. TFont keeps its
 * height in pixels at its own PixelsPerInch and derives the point size through MulDiv, so the
 * resolution matters when Size is read or a font is copied.
 */
#include "framework/graphics/graphics_objects.h"

#include "framework/core/exceptions.h"

#include <array>
#include <cstdlib>

namespace lum {

LUM_REGISTER(TGraphicsObject)

LUM_REGISTER(TFont,
             Prop("Charset", &Self::Charset, &Self::SetCharset).Type(TFontCharsetTypeInfo()).Default(DEFAULT_CHARSET),
             Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clWindowText),
             Prop("Height", &Self::Height, &Self::SetHeight), Prop("Name", &Self::Name, &Self::SetName),
             Prop("Pitch", &Self::Pitch, &Self::SetPitch).Default(fpDefault),
             Prop("Size", &Self::Size, &Self::SetSize).Stored(false),
             Prop("Style", &Self::Style, &Self::SetStyle).Default(TFontStyles{}))

LUM_REGISTER(TPen, Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBlack),
             Prop("Mode", &Self::Mode, &Self::SetMode).Default(pmCopy),
             Prop("Style", &Self::Style, &Self::SetStyle).Default(psSolid),
             Prop("Width", &Self::Width, &Self::SetWidth).Default(1))

LUM_REGISTER(TBrush, Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clWhite),
             Prop("Style", &Self::Style, &Self::SetStyle).Default(bsSolid))

namespace {

// The classic desktop scheme, by system colour index.
constexpr std::array<TColor, 31> kSystemColors = {
    0xC8C8C8, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xC0C0C0,
    0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000,
    0xC0C0C0, 0x000000, 0xE1FFFF, 0xC0C0C0, 0xFF0000, 0xD08410, 0xB5B5B5, 0xC56A31, 0xC0C0C0,
};

}  // namespace

TColor ColorToRGB(TColor color)
{
    // A system colour is resolved by using its low byte as an index into the fixed scheme; an
    // index past the end of the table gives clBlack instead.
    if (color & kSystemColorBit) {
        const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
    }
    return color & 0xFFFFFF;
}

QColor ToQColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    // TColor holds red in its low byte and blue in bits 16 to 23, so 0x0000FF becomes pure red.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    // The product is formed in 64 bits, so two int inputs cannot overflow before the division.
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t half = std::llabs(static_cast<int64_t>(c)) / 2;
    const bool negative = (p < 0) != (c < 0);
    // Rounding works on magnitudes and puts the sign back afterwards, which rounds half away from
    // zero. MulDiv(3, 1, 2) gives (3 + 1) / 2 = 2, and MulDiv(-3, 1, 2) gives -2. The default font
    // height MulDiv(8, 96, 72) gives (768 + 36) / 72 = 11.
    const int64_t q = (std::llabs(p) + half) / std::llabs(static_cast<int64_t>(c));
    const int64_t r = negative ? -q : q;
    if (r > INT32_MAX || r <= INT32_MIN)
        return 0;
    return static_cast<int>(r);
}

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

// ---- TFont

TFont::TFont() : name_(QStringLiteral("Arial")), height_(-MulDiv(8, 96, 72)) {}

void TFont::SetName(const QString& name)
{
    // An empty name is ignored, so this setter cannot clear the name.
    if (name.isEmpty() || name == name_)
        return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    Changed();
}

// Uses the same rounding in reverse: the default height -11 at 96 pixels per inch gives
// -MulDiv(-11, 72, 96) = 8 points.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int size) { SetHeight(-MulDiv(size, pixelsPerInch_, 72)); }

void TFont::SetStyle(TFontStyles style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == charset_)
        return;
    charset_ = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == pitch_)
        return;
    pitch_ = pitch;
    Changed();
}

void TFont::SetEscapement(int tenths)
{
    if (tenths == escapement_)
        return;
    escapement_ = tenths;
    Changed();
}

// Leaves Height alone and fires no change, so the pixel height stays the same and the derived Size
// follows the new resolution.
void TFont::SetPixelsPerInch(int ppi)
{
    if (ppi <= 0)
        throw EInvalidOperation(QStringLiteral("Invalid font resolution %1").arg(ppi));
    pixelsPerInch_ = ppi;
}

// Copies fields directly rather than through the setters, so only one OnChange fires; a source of
// another class goes to the base Assign.
void TFont::Assign(const TPersistent* source)
{
    const auto* f = ObjectCast<TFont>(source);
    if (!f) {
        TGraphicsObject::Assign(source);
        return;
    }
    name_ = f->name_;
    // When the resolutions differ, the height is rebuilt from the source's point size. For
    // example, height -11 at 96 ppi is 8 points, which at 300 ppi becomes -MulDiv(8, 300, 72) =
    // -33. The destination keeps its own PixelsPerInch.
    height_ = f->pixelsPerInch_ == pixelsPerInch_ ? f->height_ : -MulDiv(f->Size(), pixelsPerInch_, 72);
    style_ = f->style_;
    color_ = f->color_;
    charset_ = f->charset_;
    pitch_ = f->pitch_;
    escapement_ = f->escapement_;
    Changed();
}

// Compares Height in pixels and ignores PixelsPerInch.
bool TFont::SameAs(const TFont& o) const
{
    return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && color_ == o.color_ &&
        charset_ == o.charset_ && pitch_ == o.pitch_ && escapement_ == o.escapement_;
}

// ---- TPen

void TPen::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TPen::SetMode(TPenMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    Changed();
}

void TPen::SetStyle(TPenStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TPen::SetWidth(int width)
{
    // Negative widths are clamped before the comparison, so setting -5 on a pen of width 0 fires
    // no change.
    width = std::max(width, 0);
    if (width == width_)
        return;
    width_ = width;
    Changed();
}

void TPen::Assign(const TPersistent* source)
{
    const auto* p = dynamic_cast<const TPen*>(source);
    if (!p) {
        TGraphicsObject::Assign(source);
        return;
    }
    color_ = p->color_;
    mode_ = p->mode_;
    style_ = p->style_;
    width_ = p->width_;
    Changed();
}

// ---- TBrush

void TBrush::SetColor(TColor color)
{
    // On a clear brush even the same colour is applied: setting any colour turns the brush solid
    // and fires a change.
    if (color == color_ && style_ != bsClear)
        return;
    color_ = color;
    if (style_ == bsClear)
        style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TBrush::Assign(const TPersistent* source)
{
    const auto* b = dynamic_cast<const TBrush*>(source);
    if (!b) {
        TGraphicsObject::Assign(source);
        return;
    }
    color_ = b->color_;
    style_ = b->style_;
    Changed();
}

}  // namespace lum
