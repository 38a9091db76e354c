/*
 * Lays out tool buttons in a row on a TToolBar and draws them. The bar keeps order_, weak
 * references that give the left-to-right order; Buttons() reads from it only the live buttons
 * still parented to the bar, and Reflow places the visible ones side by side from x = 0. A button
 * that moves onto a bar takes the bar's button size, unless it is a separator, and is slotted in
 * by its Left position; the bar it left reflows to close the gap. Images come from the images_
 * object only if it implements IToolImages, and SetImages grows the buttons to fit them.
 */
#include "framework/controls/tool_bar.h"

#include "framework/controls/standard_props.h"
#include "framework/graphics/canvas.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TToolButton, Prop("ImageIndex", &Self::ImageIndex, &Self::SetImageIndex).Default(-1),
             Prop("Style", &Self::Style, &Self::SetStyle).Default(tbsButton),
             Prop("Caption", &Self::Caption, &Self::SetCaption), LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK,
             LUM_PROPS_MOUSE_EVENTS)

LUM_REGISTER(TToolBar, Prop("ButtonWidth", &Self::ButtonWidth, &Self::SetButtonWidth).Default(23),
             Prop("ButtonHeight", &Self::ButtonHeight, &Self::SetButtonHeight).Default(22),
             Prop("Flat", &Self::Flat, &Self::SetFlat).Default(false), LUM_PROPS_COLOR(clBtnFace, false),
             LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_MOUSE_EVENTS)

// ---- TToolButton

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    SetBounds(0, 0, 23, 22);
}

// Null when the parent is not a tool bar.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetImageIndex(int v)
{
    if (v == imageIndex_)
        return;
    imageIndex_ = v;
    Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle v)
{
    if (v == style_)
        return;
    style_ = v;
    Invalidate();
}

void TToolButton::SetParent(TWinControl* parent)
{
    // Read before reparenting, since ToolBar() always looks at the current parent.
    TToolBar* old = ToolBar();
    TGraphicControl::SetParent(parent);
    // Buttons() already leaves out this button, because it no longer has the old bar as parent, so
    // the old bar closes up behind it.
    if (old && old != parent)
        old->Reflow();
    if (TToolBar* bar = ToolBar(); bar && bar != old) {
        // A separator keeps its own width; a normal button takes the bar's button size.
        SetBounds(Left(), Top(), IsSeparator() ? Width() : bar->ButtonWidth(), bar->ButtonHeight());
        bar->InsertButton(this);
    }
}

void TToolButton::VisibleChanged()
{
    // Reflow skips hidden buttons, so showing or hiding one moves every button after it.
    TGraphicControl::VisibleChanged();
    if (TToolBar* bar = ToolBar())
        bar->Reflow();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Separators are never drawn pressed.
    if (button == mbLeft && Enabled() && !IsSeparator()) {
        pressed_ = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && pressed_) {
        pressed_ = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TToolButton::MouseEnter()
{
    hot_ = true;
    Invalidate();
}

void TToolButton::MouseLeave()
{
    hot_ = false;
    Invalidate();
}

void TToolButton::Paint(TCanvas& canvas)
{
    const TRect r = ClientRect();
    if (IsSeparator()) {
        // Only the divider style draws anything: a 2-pixel lowered line down the middle. Other
        // separators are just blank space.
        if (style_ == tbsDivider) {
            TRect line = Bounds(r.Width() / 2 - 1, 0, 2, r.Height());
            Frame3D(canvas, line, bvLowered, 1);
        }
        return;
    }
    const TToolBar* bar = ToolBar();
    const bool flat = bar && bar->Flat();
    // On a flat bar the edge shows only under the mouse on an enabled button, or while pressed.
    if (!flat || (hot_ && Enabled()) || pressed_) {
        TRect edge = r;
        Frame3D(canvas, edge, pressed_ ? bvLowered : bvRaised, 1);
    }
    const int shift = pressed_ ? 1 : 0;
    // The image is drawn only for an index inside the source's range; otherwise the caption is
    // drawn, if there is one.
    if (const IToolImages* images = bar ? bar->ImageSource() : nullptr;
        images && imageIndex_ >= 0 && imageIndex_ < images->ImageCount()) {
        const int x = (r.Width() - images->ImageWidth()) / 2 + shift;
        const int y = (r.Height() - images->ImageHeight()) / 2 + shift;
        images->DrawImage(canvas, x, y, imageIndex_, Enabled());
    } else if (!Caption().isEmpty()) {
        canvas.SetFont(Font());
        canvas.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
        canvas.Brush()->SetStyle(bsClear);
        canvas.TextOut((r.Width() - canvas.TextWidth(Caption())) / 2 + shift,
                       (r.Height() - canvas.TextHeight(Caption())) / 2 + shift, Caption());
    }
}

// ---- TToolBar

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner)
{
    // csAcceptsControls lets buttons be placed on the bar, and Paint fills the whole client area,
    // which csOpaque reflects.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csOpaque} - TControlStyle{csSetCaption});
    SetBounds(0, 0, 150, 29);
    SetColor(clBtnFace);
    SetParentColor(false);
}

TToolBar::~TToolBar() = default;

void TToolBar::SetButtonWidth(int v)
{
    // Clamped to 1..1000, so 0 becomes 1. Separators keep their width.
    buttonWidth_ = std::clamp(v, 1, 1000);
    for (TToolButton* b : Buttons())
        if (!b->IsSeparator())
            b->SetWidth(buttonWidth_);
    Reflow();
}

void TToolBar::SetButtonHeight(int v)
{
    // Buttons pick up the new height in Reflow, which sets every visible button's height.
    buttonHeight_ = std::clamp(v, 1, 1000);
    Reflow();
}

void TToolBar::SetFlat(bool v)
{
    flat_ = v;
    Invalidate();
}

void TToolBar::SetEdgeBorders(TEdgeBorders v)
{
    edgeBorders_ = v;
    Invalidate();
}

void TToolBar::SetImages(TObject* v)
{
    images_ = v;
    // Buttons big enough for the glyphs.
    if (const IToolImages* source = ImageSource()) {
        // Only grows: 16×16 images give buttons of at least 20×20, and larger sizes already set
        // are kept.
        buttonWidth_ = std::max(buttonWidth_, source->ImageWidth() + 4);
        buttonHeight_ = std::max(buttonHeight_, source->ImageHeight() + 4);
        for (TToolButton* b : Buttons())
            if (!b->IsSeparator())
                b->SetWidth(buttonWidth_);
        Reflow();
    }
    Invalidate();
}

// Null when no images object is set or the object does not implement IToolImages.
const IToolImages* TToolBar::ImageSource() const { return dynamic_cast<const IToolImages*>(images_.Get()); }

std::vector<TToolButton*> TToolBar::Buttons() const
{
    std::vector<TToolButton*> list;
    // Dead references and buttons that have moved to another parent are skipped, so stale entries
    // stay in order_ until InsertButton rebuilds it.
    for (const TWeak<TToolButton>& w : order_)
        if (TToolButton* b = w.Get(); b && b->Parent() == this)
            list.push_back(b);
    return list;
}

void TToolBar::InsertButton(TToolButton* button)
{
    std::vector<TToolButton*> list = Buttons();
    list.erase(std::remove(list.begin(), list.end(), button), list.end());
    // The button goes before the first one whose centre lies right of its Left minus half a button
    // width. With width 23, buttons at 0 and 23 have centres 11 and 34; a button dropped at Left
    // 30 gives a key of 19 and lands between them.
    const int key = button->Left() - buttonWidth_ / 2;
    size_t at = 0;
    while (at < list.size() && list[at]->Left() + list[at]->Width() / 2 <= key)
        ++at;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), button);
    // Rebuilt from the live list, which also drops stale entries.
    order_.assign(list.begin(), list.end());
    Reflow();
}

void TToolBar::Reflow()
{
    // Guards against re-entry through the SetBounds calls below.
    if (reflowing_)
        return;
    reflowing_ = true;
    int x = 0;
    for (TToolButton* b : Buttons())
        if (b->Visible()) {
            // Every visible button sits at the top, keeps its width and takes the bar's button
            // height.
            b->SetBounds(x, 0, b->Width(), buttonHeight_);
            x += b->Width();
        }
    reflowing_ = false;
    Invalidate();
}

void TToolBar::Paint(TCanvas& canvas)
{
    TRect r = ClientRect();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(r);
    canvas.Pen()->SetColor(clBtnShadow);
    // Each chosen edge is one line in the shadow colour; the bottom and right lines use the last
    // pixel row and column.
    if (edgeBorders_.Contains(ebTop)) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(r.Width(), 0);
    }
    if (edgeBorders_.Contains(ebBottom)) {
        canvas.MoveTo(0, r.Height() - 1);
        canvas.LineTo(r.Width(), r.Height() - 1);
    }
    if (edgeBorders_.Contains(ebLeft)) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(0, r.Height());
    }
    if (edgeBorders_.Contains(ebRight)) {
        canvas.MoveTo(r.Width() - 1, 0);
        canvas.LineTo(r.Width() - 1, r.Height());
    }
}

}  // namespace lum
