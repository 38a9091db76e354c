/*
 * Draws and lays out the group box and runs the radio group's item state. The group box paints its
 * own etched frame and caption, and keeps aligned children inside that frame. The radio group
 * holds Items, ItemIndex and Columns, and calls Changed for the peer after each change. While
 * loading, an ItemIndex read from the stream waits in pending_, and Loaded applies it against the
 * loaded Items. DialogChar on either control moves the focus when its accelerator is typed.
 */
#include "framework/controls/group_box.h"

#include "framework/controls/accelerators.h"
#include "framework/controls/standard_props.h"
#include "framework/graphics/canvas.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TCustomGroupBox)

LUM_REGISTER(TGroupBox, LUM_PROPS_ALIGN, Prop("Caption", &Self::Caption, &Self::SetCaption),
             LUM_PROPS_COLOR(clBtnFace, true), LUM_PROPS_TAB_ORDER, LUM_PROPS_TAB_STOP(false),
             LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK, LUM_PROPS_MOUSE_EVENTS, LUM_PROPS_FOCUS_EVENTS)

LUM_REGISTER(TCustomRadioGroup)

LUM_REGISTER(TRadioGroup, LUM_PROPS_ALIGN, Prop("Caption", &Self::Caption, &Self::SetCaption),
             LUM_PROPS_COLOR(clBtnFace, true), Prop("Columns", &Self::Columns, &Self::SetColumns).Default(1),
             Prop("Items", &Self::Items, &Self::SetItems),
             Prop("ItemIndex", &Self::ItemIndex, &Self::SetItemIndex).Default(-1), LUM_PROPS_TAB_ORDER,
             LUM_PROPS_TAB_STOP(true), LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK, LUM_PROPS_FOCUS_EVENTS)

namespace {

constexpr int kMaxColumns = 16;

// Measures at 96 ppi with a measuring canvas, so no window is needed; "Wg" covers both a capital's
// height and a descender's depth.
int CaptionHeight(const TControl& control)
{
    TMeasureCanvas canvas(96, 96);
    canvas.SetFont(control.Font());
    return canvas.TextHeight(QStringLiteral("Wg"));
}

}  // namespace

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner)
{
    // csAcceptsControls lets other controls be placed inside the box.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetBounds(0, 0, 185, 105);
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TCustomGroupBox::AlignControls(TControl* control, TRect& rect)
{
    // Insets 2 pixels on three sides and drops the top by the caption height; e.g. (0,0,185,105)
    // with a 16-pixel caption becomes (2,16,183,103).
    rect = Rect(rect.Left + 2, rect.Top + CaptionHeight(*this), rect.Right - 2, rect.Bottom - 2);
    TCustomControl::AlignControls(control, rect);
}

void TCustomGroupBox::Paint(TCanvas& canvas)
{
    canvas.SetFont(Font());
    const int h = canvas.TextHeight(QStringLiteral("Wg"));
    // An etched frame through the middle of the caption line.
    TRect frame = Rect(0, h / 2 - 1, Width(), Height());
    // Two frames one pixel apart: the highlight one, shifted right and down, is drawn first and
    // the shadow one over it, so the line looks etched.
    canvas.Brush()->SetStyle(bsClear);
    canvas.Pen()->SetColor(clBtnHighlight);
    canvas.Rectangle(Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom));
    canvas.Pen()->SetColor(clBtnShadow);
    canvas.Rectangle(Rect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1));
    int underlined = -1;
    const QString text = StripAccelChars(Caption(), &underlined);
    // With no caption only the frame is drawn.
    if (text.isEmpty())
        return;
    const int w = canvas.TextWidth(text);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    // Blanks the frame line behind the caption, with 2 pixels spare on each side of text drawn at
    // x = 8; e.g. text 40 wide clears x 6 to 50.
    canvas.FillRect(Rect(6, 0, 8 + w + 2, h));
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    canvas.TextOut(8, 0, text);
    if (underlined >= 0) {
        // The underline starts after the text before the accelerator character and is as wide as
        // that one character.
        const int x = 8 + canvas.TextWidth(text.left(underlined));
        const int y = canvas.TextMetric().Ascent + 1;
        canvas.Pen()->SetColor(canvas.Font()->Color());
        canvas.MoveTo(x, y);
        canvas.LineTo(x + canvas.TextWidth(text.mid(underlined, 1)), y);
    }
}

bool TCustomGroupBox::DialogChar(QChar c)
{
    if (IsAccel(c, Caption()) && CanFocus() && !IsDesigning()) {
        // When no control inside can take the focus, the character is left to the base class.
        if (TWinControl* first = FindNextControl(nullptr, true, true, true)) {
            first->SetFocus();
            return true;
        }
    }
    return TCustomControl::DialogChar(c);
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner)
    : TCustomGroupBox(owner), items_(std::make_unique<TStringList>())
{
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});  // a click is a change of item
    SetTabStop(true);
    // Changes to Items come back through ItemsChanged, which keeps ItemIndex inside the list.
    items_->OnChange = TNotifyEvent(this, &TCustomRadioGroup::ItemsChanged);
}

// Clearing the handler first means no change notice raised while items_ is destroyed reaches this
// object.
TCustomRadioGroup::~TCustomRadioGroup() { items_->OnChange.Clear(); }

void TCustomRadioGroup::SetItemIndex(int v)
{
    if (IsLoading()) {
        // Items may not be read yet, so the index is held, unclamped, until Loaded.
        pending_.Set(v);
        return;
    }
    v = ClampItemIndex(v, items_->Count());
    // An unchanged index fires neither Changed nor OnClick; e.g. with 3 items and no selection,
    // SetItemIndex(5) clamps to -1 and does nothing.
    if (v == itemIndex_)
        return;
    itemIndex_ = v;
    Changed();
    Click();
}

void TCustomRadioGroup::SetColumns(int v)
{
    v = std::clamp(v, 1, kMaxColumns);
    if (v == columns_)
        return;
    columns_ = v;
    Changed();
}

void TCustomRadioGroup::ItemsChanged(TObject*)
{
    // While loading, Loaded settles the index once everything is read.
    if (IsLoading())
        return;
    // An index past the new end becomes -1, without OnClick; e.g. index 4 when Items shrinks to 2
    // items.
    if (itemIndex_ >= items_->Count())
        itemIndex_ = -1;
    Changed();
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    // A streamed index takes precedence; otherwise the current one is checked against the loaded
    // Items.
    if (pending_.Has()) {
        itemIndex_ = ClampItemIndex(pending_.Take(), items_->Count());
    } else if (itemIndex_ >= items_->Count()) {
        itemIndex_ = -1;
    }
    Changed();
}

bool TCustomRadioGroup::DialogChar(QChar c)
{
    if (!CanFocus() || IsDesigning())
        return false;
    // Item accelerators are tried before the caption's, and the first matching item wins.
    for (int i = 0; i < items_->Count(); ++i)
        if (IsAccel(c, items_->Get(i))) {
            // SetFocus can run focus handlers that free this group, so the weak reference is
            // checked before the index is set.
            TWeak<TCustomRadioGroup> self(this);
            SetFocus();
            if (self)
                SetItemIndex(i);
            return true;
        }
    if (IsAccel(c, Caption())) {
        SetFocus();
        return true;
    }
    return false;
}

}  // namespace lum
