// TToolBar and TToolButton: a bar of flat command buttons. The bar keeps its
// buttons in an order and packs the visible ones left to right from 0. A
// button put on the bar takes its place from its left: it goes before the
// first button whose centre lies right of (left - half a button width), so
// a drop point decides where a new button goes. Buttons draw their glyph
// from the bar's image source by ImageIndex; a separator is a gap. Buttons
// are components of whoever creates them (the main window), so walks over
// that owner's components reach them.
#pragma once

#include "framework/controls/custom_controls.h"

namespace lum {

// What a tool bar draws its buttons' glyphs from; an image list offers it.
class IToolImages {
public:
    virtual ~IToolImages() = default;
    virtual int ImageCount() const = 0;
    virtual int ImageWidth() const = 0;
    virtual int ImageHeight() const = 0;
    // Draws an image at (x, y); nothing for an index out of range.
    virtual void DrawImage(TCanvas& canvas, int x, int y, int index, bool enabled) const = 0;
};

LUM_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)
LUM_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom)
using TEdgeBorders = TSet<TEdgeBorder>;

class TToolBar;

class TToolButton : public TGraphicControl {
    LUM_OBJECT(TToolButton, TGraphicControl)
public:
    explicit TToolButton(TComponent* owner);

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle v);
    bool IsSeparator() const { return style_ == tbsSeparator || style_ == tbsDivider; }
    // The bar the button sits on, nullptr when it has another parent.
    TToolBar* ToolBar() const;

    // On a bar a button takes the bar's button height, and a button (not a
    // separator) the bar's button width, and its place from its left.
    void SetParent(TWinControl* parent) override;
    void Paint(TCanvas& canvas) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void VisibleChanged() override;

private:
    int imageIndex_ = -1;
    TToolButtonStyle style_ = tbsButton;
    bool pressed_ = false;
    bool hot_ = false;
};

class TToolBar : public TCustomControl {
    LUM_OBJECT(TToolBar, TCustomControl)
public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;

    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int v);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int v);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    TEdgeBorders EdgeBorders() const { return edgeBorders_; }
    void SetEdgeBorders(TEdgeBorders v);
    // The image source (an object offering IToolImages), held weakly.
    TObject* Images() const { return images_.Get(); }
    void SetImages(TObject* v);
    const IToolImages* ImageSource() const;

    // The buttons on the bar in its order (hidden ones included).
    std::vector<TToolButton*> Buttons() const;
    int ButtonCount() const { return static_cast<int>(Buttons().size()); }
    // Packs the visible buttons left to right from 0 at top 0.
    void Reflow();

    void Paint(TCanvas& canvas) override;

private:
    friend class TToolButton;
    void InsertButton(TToolButton* button);

    std::vector<TWeak<TToolButton>> order_;
    bool reflowing_ = false;
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool flat_ = false;
    TEdgeBorders edgeBorders_{ebTop};
    TWeak<TObject> images_;
};

}  // namespace lum
