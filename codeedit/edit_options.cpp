/*
 * Registers the streamed properties and defaults of the gutter, bookmark and selection-color
 * options and implements their setters. Each setter stores a value that differs and fires
 * OnChange; an equal value fires nothing. The gutter also works out its pixel width and the text
 * of each line number from these fields. Each Assign copies every field from another object of the
 * same type and fires OnChange once; any other source goes to TPersistent::Assign.
 */
#include "codeedit/edit_options.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TceGutter, Prop("AutoSize", &Self::AutoSize, &Self::SetAutoSize).Default(false),
             Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBtnFace),
             Prop("Cursor", &Self::Cursor, &Self::SetCursor).Type(TCursorTypeInfo()).Default(crDefault),
             Prop("DigitCount", &Self::DigitCount, &Self::SetDigitCount).Default(4),
             Prop("LeadingZeros", &Self::LeadingZeros, &Self::SetLeadingZeros).Default(false),
             Prop("LeftOffset", &Self::LeftOffset, &Self::SetLeftOffset).Default(16),
             Prop("RightOffset", &Self::RightOffset, &Self::SetRightOffset).Default(2),
             Prop("ShowLineNumbers", &Self::ShowLineNumbers, &Self::SetShowLineNumbers).Default(false),
             Prop("UseFontStyle", &Self::UseFontStyle, &Self::SetUseFontStyle).Default(false),
             Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true),
             Prop("Width", &Self::Width, &Self::SetWidth).Default(30),
             Prop("ZeroStart", &Self::ZeroStart, &Self::SetZeroStart).Default(false))

LUM_REGISTER(TceBookMarkOpt, Prop("EnableKeys", &Self::EnableKeys, &Self::SetEnableKeys).Default(true),
             Prop("GlyphsVisible", &Self::GlyphsVisible, &Self::SetGlyphsVisible).Default(true),
             Prop("LeftMargin", &Self::LeftMargin, &Self::SetLeftMargin).Default(2),
             Prop("Xoffset", &Self::Xoffset, &Self::SetXoffset).Default(12))

LUM_REGISTER(
    TceSelectedColor,
    Prop("Background", &Self::Background, &Self::SetBackground).Type(TColorTypeInfo()).Default(clHighlight),
    Prop("Foreground", &Self::Foreground, &Self::SetForeground).Type(TColorTypeInfo()).Default(clHighlightText))

// ---- TceGutter

template <class T>
void TceGutter::Set(T& field, T value)
{
    if (field != value) {
        field = value;
        if (OnChange)
            OnChange(this);
    }
}

void TceGutter::SetColor(TColor v) { Set(color_, v); }
void TceGutter::SetCursor(TCursor v) { Set(cursor_, v); }
// The value is clamped before it is compared, so setting 20 when the count is already 12 fires
// nothing.
void TceGutter::SetDigitCount(int v) { Set(digitCount_, std::clamp(v, 2, 12)); }
void TceGutter::SetLeadingZeros(bool v) { Set(leadingZeros_, v); }
// Offsets and width are floored at 0; the bookmark margins below are not clamped.
void TceGutter::SetLeftOffset(int v) { Set(leftOffset_, std::max(v, 0)); }
void TceGutter::SetRightOffset(int v) { Set(rightOffset_, std::max(v, 0)); }
void TceGutter::SetShowLineNumbers(bool v) { Set(showLineNumbers_, v); }
void TceGutter::SetUseFontStyle(bool v) { Set(useFontStyle_, v); }
void TceGutter::SetVisible(bool v) { Set(visible_, v); }
void TceGutter::SetWidth(int v) { Set(width_, std::max(v, 0)); }
void TceGutter::SetZeroStart(bool v) { Set(zeroStart_, v); }
void TceGutter::SetAutoSize(bool v) { Set(autoSize_, v); }

int TceGutter::RealDigitCount(int lineCount) const
{
    // The count grows with the line count only when the gutter is visible, auto-sized and showing
    // numbers, and it never drops below digitCount_.
    if (!(visible_ && autoSize_ && showLineNumbers_))
        return digitCount_;
    int digits = 1;
    // Counts the digits of the highest number shown. For example, 12345 lines need 5 digits. With
    // zeroStart_, 1000 lines number from 0 to 999 and need 3.
    for (int n = zeroStart_ ? lineCount - 1 : lineCount; n >= 10; n /= 10)
        ++digits;
    return std::max(digitCount_, digits);
}

int TceGutter::RealGutterWidth(int charWidth, int lineCount) const
{
    if (!visible_)
        return 0;
    // With offsets 16 and 2, charWidth 8 and 4 digits, the width is 16 + 2 + 32 + 2 = 52. The
    // Width property counts only when line numbers are hidden.
    if (showLineNumbers_)
        return leftOffset_ + rightOffset_ + charWidth * RealDigitCount(lineCount) + 2;
    return width_;
}

QString TceGutter::LineNumberText(int line, int digits) const
{
    const QString number = QString::number(zeroStart_ ? line - 1 : line);
    return number.rightJustified(digits, leadingZeros_ ? QLatin1Char('0') : QLatin1Char(' '));
}

void TceGutter::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TceGutter*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Fields are copied directly, bypassing the setters' clamping and events, and OnChange fires
    // once even if nothing differed.
    color_ = other->color_;
    cursor_ = other->cursor_;
    digitCount_ = other->digitCount_;
    leadingZeros_ = other->leadingZeros_;
    leftOffset_ = other->leftOffset_;
    rightOffset_ = other->rightOffset_;
    showLineNumbers_ = other->showLineNumbers_;
    useFontStyle_ = other->useFontStyle_;
    visible_ = other->visible_;
    width_ = other->width_;
    zeroStart_ = other->zeroStart_;
    autoSize_ = other->autoSize_;
    if (OnChange)
        OnChange(this);
}

// ---- TceBookMarkOpt

template <class T>
void TceBookMarkOpt::Set(T& field, T value)
{
    if (field != value) {
        field = value;
        if (OnChange)
            OnChange(this);
    }
}

void TceBookMarkOpt::SetEnableKeys(bool v) { Set(enableKeys_, v); }
void TceBookMarkOpt::SetGlyphsVisible(bool v) { Set(glyphsVisible_, v); }
void TceBookMarkOpt::SetLeftMargin(int v) { Set(leftMargin_, v); }
void TceBookMarkOpt::SetXoffset(int v) { Set(xoffset_, v); }

void TceBookMarkOpt::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TceBookMarkOpt*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Same as the gutter: direct copies followed by a single OnChange.
    enableKeys_ = other->enableKeys_;
    glyphsVisible_ = other->glyphsVisible_;
    leftMargin_ = other->leftMargin_;
    xoffset_ = other->xoffset_;
    if (OnChange)
        OnChange(this);
}

// ---- TceSelectedColor

void TceSelectedColor::SetBackground(TColor v)
{
    // The setters fire OnChange only when the color differs.
    if (v != background_) {
        background_ = v;
        if (OnChange)
            OnChange(this);
    }
}

void TceSelectedColor::SetForeground(TColor v)
{
    if (v != foreground_) {
        foreground_ = v;
        if (OnChange)
            OnChange(this);
    }
}

void TceSelectedColor::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TceSelectedColor*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Both colors are copied, then OnChange fires once.
    background_ = other->background_;
    foreground_ = other->foreground_;
    if (OnChange)
        OnChange(this);
}

}  // namespace lum
