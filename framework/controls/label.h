// TCustomLabel and TLabel: a painted caption. It never takes the focus;
// its accelerator focuses the control it names (FocusControl, forgotten when
// that control goes). With AutoSize the size follows the text.
#pragma once

#include "framework/controls/custom_controls.h"

#include <vector>

namespace lum {

LUM_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)

class TCanvas;

class TCustomLabel : public TGraphicControl {
    LUM_OBJECT(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout v);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    TWinControl* FocusControl() const { return focusControl_.Get(); }
    void SetFocusControl(TWinControl* v);

    // The caption as it shows (accelerator marks taken out when shown).
    QString DisplayText(int* underlined = nullptr) const;
    // One line of the laid-out caption: its text and where it starts in
    // DisplayText.
    struct TLine {
        QString text;
        int start = 0;
    };
    // The caption broken into lines for the canvas's font: at line breaks,
    // and with WordWrap also between words to fit width.
    std::vector<TLine> LayoutLines(const TCanvas& canvas, int width) const;
    // The size the text needs; with WordWrap for the current width.
    TPoint TextExtent() const;

    void Paint(TCanvas& canvas) override;
    bool DialogChar(QChar c) override;
    void Loaded() override;

protected:
    void TextChanged() override;
    void FontChanged() override;
    // Sizes the control to its text when AutoSize, keeping the right edge
    // of right-aligned text in place.
    void AdjustBounds();

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    TTextLayout layout_ = tlTop;
    bool showAccelChar_ = true;
    TWeak<TWinControl> focusControl_;
};

class TLabel : public TCustomLabel {
    LUM_OBJECT(TLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
};

}  // namespace lum
