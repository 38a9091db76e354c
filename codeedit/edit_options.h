// The editor's grouped published settings: the gutter, the bookmark options
// and the selection colours. Each tells the editor of a change.
#pragma once

#include "framework/controls/control.h"
#include "framework/core/persistent.h"

namespace lum {

class TceGutter : public TPersistent {
    LUM_OBJECT(TceGutter, TPersistent)
public:
    TceGutter() = default;

    TColor Color() const { return color_; }
    void SetColor(TColor v);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor v);
    int DigitCount() const { return digitCount_; }
    void SetDigitCount(int v);  // 2..12
    bool LeadingZeros() const { return leadingZeros_; }
    void SetLeadingZeros(bool v);
    int LeftOffset() const { return leftOffset_; }
    void SetLeftOffset(int v);  // 0 or more
    int RightOffset() const { return rightOffset_; }
    void SetRightOffset(int v);  // 0 or more
    bool ShowLineNumbers() const { return showLineNumbers_; }
    void SetShowLineNumbers(bool v);
    bool UseFontStyle() const { return useFontStyle_; }
    void SetUseFontStyle(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    int Width() const { return width_; }
    void SetWidth(int v);  // 0 or more
    bool ZeroStart() const { return zeroStart_; }
    void SetZeroStart(bool v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);

    // The digits line numbers take for lineCount lines: DigitCount, or with
    // AutoSize (and visible line numbers) as many as the largest number needs.
    int RealDigitCount(int lineCount) const;
    // The gutter's width in pixels: 0 when hidden; with line numbers the
    // offsets and the digits in charWidth cells, else Width.
    int RealGutterWidth(int charWidth, int lineCount) const;
    // The number shown for a line (from 1; one less with ZeroStart),
    // right-aligned in digits places, with LeadingZeros filled with "0".
    QString LineNumberText(int line, int digits) const;

    void Assign(const TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    template <class T>
    void Set(T& field, T value);

    TColor color_ = clBtnFace;
    TCursor cursor_ = crDefault;
    int digitCount_ = 4;
    bool leadingZeros_ = false;
    int leftOffset_ = 16;
    int rightOffset_ = 2;
    bool showLineNumbers_ = false;
    bool useFontStyle_ = false;
    bool visible_ = true;
    int width_ = 30;
    bool zeroStart_ = false;
    bool autoSize_ = false;
};

class TceBookMarkOpt : public TPersistent {
    LUM_OBJECT(TceBookMarkOpt, TPersistent)
public:
    TceBookMarkOpt() = default;

    bool EnableKeys() const { return enableKeys_; }
    void SetEnableKeys(bool v);
    bool GlyphsVisible() const { return glyphsVisible_; }
    void SetGlyphsVisible(bool v);
    int LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(int v);
    int Xoffset() const { return xoffset_; }
    void SetXoffset(int v);

    void Assign(const TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    template <class T>
    void Set(T& field, T value);

    bool enableKeys_ = true;
    bool glyphsVisible_ = true;
    int leftMargin_ = 2;
    int xoffset_ = 12;
};

class TceSelectedColor : public TPersistent {
    LUM_OBJECT(TceSelectedColor, TPersistent)
public:
    TceSelectedColor() = default;

    TColor Background() const { return background_; }
    void SetBackground(TColor v);
    TColor Foreground() const { return foreground_; }
    void SetForeground(TColor v);

    void Assign(const TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    TColor background_ = clHighlight;
    TColor foreground_ = clHighlightText;
};

}  // namespace lum
