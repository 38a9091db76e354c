/*
 * Draws a status bar either as a single simple panel or as a row of panels held in a collection.
 * Each panel setter reports through Changed, and the collection's Update override repaints the bar
 * it was built for. PanelRects lays the panels out from their widths, and Paint frames each
 * rectangle and draws its text. The destructor releases the panels first, while the bar is still
 * whole.
 */
#include "framework/controls/status_bar.h"

#include "framework/controls/standard_props.h"
#include "framework/graphics/canvas.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TStatusPanel, Prop("Alignment", &Self::Alignment, &Self::SetAlignment).Default(taLeftJustify),
             Prop("Text", &Self::Text, &Self::SetText), Prop("Width", &Self::Width, &Self::SetWidth).Default(50))

LUM_REGISTER(TStatusPanels)

LUM_REGISTER(TStatusBar, Prop("Align", &Self::Align, &Self::SetAlign).Default(alBottom),
             LUM_PROPS_COLOR(clBtnFace, true),
             Prop("Panels", &Self::Panels, &Self::SetPanels).Stored(&Self::IsPanelsStored),
             Prop("SimplePanel", &Self::SimplePanel, &Self::SetSimplePanel).Default(false),
             Prop("SimpleText", &Self::SimpleText, &Self::SetSimpleText), LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK,
             LUM_PROPS_MOUSE_EVENTS)

TStatusPanel::TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}

void TStatusPanel::SetText(const QString& v)
{
    if (v == text_)
        return;
    text_ = v;
    Changed(false);
}

void TStatusPanel::SetWidth(int v)
{
    // A negative width is stored as 0, so setting -5 on a panel already 0 wide changes nothing.
    v = std::max(v, 0);
    if (v == width_)
        return;
    width_ = v;
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    Changed(false);
}

void TStatusPanel::Assign(const TPersistent* source)
{
    // All three fields are copied before a single Changed call; any other kind of source falls
    // through to the base class.
    if (const auto* other = dynamic_cast<const TStatusPanel*>(source)) {
        text_ = other->text_;
        width_ = other->width_;
        alignment_ = other->alignment_;
        Changed(true);
        return;
    }
    TCollectionItem::Assign(source);
}

// A panel without text shows the collection item's own display name.
QString TStatusPanel::DisplayName() const { return text_.isEmpty() ? TCollectionItem::DisplayName() : text_; }

TStatusPanels::TStatusPanels(TStatusBar* bar) : TCollection(TStatusPanel::StaticClass(), bar), bar_(bar) {}

void TStatusPanels::Update(TCollectionItem*)
{
    // bar_ may be null, in which case there is nothing to repaint.
    if (bar_)
        bar_->Invalidate();
}

TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner), panels_(std::make_unique<TStatusPanels>(this))
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    SetBounds(0, 0, 200, 19);
    SetColor(clBtnFace);
    SetParentColor(true);
    // Matches the registered Default(alBottom), so a bar left at the bottom does not write Align.
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar()
{
    panels_.reset();  // its items report to the bar while they go
}

void TStatusBar::SetSimplePanel(bool v)
{
    if (v == simplePanel_)
        return;
    simplePanel_ = v;
    Invalidate();
}

void TStatusBar::SetSimpleText(const QString& v)
{
    if (v == simpleText_)
        return;
    simpleText_ = v;
    Invalidate();
}

std::vector<TRect> TStatusBar::PanelRects() const
{
    std::vector<TRect> rects;
    const int count = panels_->Count();
    int x = 0;
    for (int i = 0; i < count; ++i) {
        // The last panel ignores its own width and runs to the bar's right edge, never left of x:
        // widths 50, 50, 50 in a 200-pixel bar give 0–50, 50–100 and 100–200. With no panels the
        // list is empty.
        const int right = i == count - 1 ? std::max(Width(), x) : x + panels_->Items(i)->Width();
        rects.push_back(Rect(x, 0, right, Height()));
        x = right;
    }
    return rects;
}

namespace {

// A lowered frame one pixel wide and the text inside it.
void PaintPanel(TCanvas& canvas, const TRect& r, const QString& text, TAlignment alignment)
{
    // The frame starts 2 pixels below the top and stops 1 pixel short of the right edge, which
    // separates the panels.
    TRect frame = Rect(r.Left, r.Top + 2, r.Right - 1, r.Bottom);
    Frame3D(canvas, frame, bvLowered, 1);
    canvas.Brush()->SetStyle(bsClear);
    if (text.isEmpty())
        return;
    // The text area sits inside the frame, inset 3 pixels on the left and top and 4 on the right.
    const TRect inner = Rect(r.Left + 3, r.Top + 3, r.Right - 4, r.Bottom - 1);
    const int w = canvas.TextWidth(text);
    int x = inner.Left;
    // Left justification is the fallback for any alignment other than right or centre.
    if (alignment == taRightJustify)
        x = inner.Right - w;
    else if (alignment == taCenter)
        x = inner.Left + (inner.Width() - w) / 2;
    canvas.TextRect(inner, x, inner.Top + (inner.Height() - canvas.TextHeight(text)) / 2, text);
}

}  // namespace

void TStatusBar::Paint(TCanvas& canvas)
{
    canvas.SetFont(Font());
    canvas.Brush()->SetStyle(bsClear);
    if (simplePanel_) {
        // Simple mode ignores the panels and uses the whole client rectangle, with left-justified
        // text.
        PaintPanel(canvas, ClientRect(), simpleText_, taLeftJustify);
        return;
    }
    const std::vector<TRect> rects = PanelRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        // One rectangle per panel, so index i is always a valid panel.
        const TStatusPanel* panel = panels_->Items(static_cast<int>(i));
        PaintPanel(canvas, rects[i], panel->Text(), panel->Alignment());
    }
}

}  // namespace lum
