/*
 * Paints a button with a glyph and a caption, and keeps the Down state of buttons that share a
 * GroupIndex under the same parent. Click drives SetDown, and SetDown raises the other down button
 * of the group by writing its fields directly; SetAllowAllUp copies its value to every button of
 * the group. pressed_ follows the left mouse button and hot_ follows the pointer; Paint draws from
 * these together with down_ and flat_. Changes to the glyph repaint the button through its
 * OnChange handler, which the destructor clears.
 */
#include "framework/controls/speed_button.h"

#include "framework/controls/accelerators.h"
#include "framework/controls/standard_props.h"
#include "framework/core/filer.h"
#include "framework/graphics/canvas.h"

namespace lum {

// Caption and Glyph have no default, so the stream decides whether to write them; the other
// properties are written only when they differ from the defaults given here.
LUM_REGISTER(TGlyphBitmap)

LUM_REGISTER(TSpeedButton, Prop("AllowAllUp", &Self::AllowAllUp, &Self::SetAllowAllUp).Default(false),
             Prop("GroupIndex", &Self::GroupIndex, &Self::SetGroupIndex).Default(0),
             Prop("Down", &Self::Down, &Self::SetDown).Default(false),
             Prop("Caption", &Self::Caption, &Self::SetCaption),
             Prop("Flat", &Self::Flat, &Self::SetFlat).Default(false), Prop("Glyph", &Self::Glyph, &Self::SetGlyph),
             LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK, LUM_PROPS_MOUSE_EVENTS)

void TGlyphBitmap::DefineProperties(TFiler& filer)
{
    TBitmap::DefineProperties(filer);
    // The pixels go out as a binary "Data" property, and only when the bitmap is not empty.
    filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](const QByteArray& data) { ReadData(data); }, [this]() { return WriteData(); },
        !Empty());
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(std::make_unique<TGlyphBitmap>())
{
    // Paint fills the whole client rectangle, which is what csOpaque tells the framework.
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption} + TControlStyle{csOpaque});
    SetBounds(0, 0, 23, 22);
    SetColor(clBtnFace);
    SetParentColor(true);
    glyph_->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
}

// Unhooked before glyph_ is destroyed, so a change during its teardown cannot call back into a
// button that is going away.
TSpeedButton::~TSpeedButton() { glyph_->OnChange.Clear(); }

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

void TSpeedButton::SetGroupIndex(int v)
{
    if (v == groupIndex_)
        return;
    groupIndex_ = v;
    // Leaving every group also forces the button up, since only grouped buttons may be down.
    if (v == 0)
        down_ = false;
    Invalidate();
}

void TSpeedButton::SetDown(bool v)
{
    // A button outside any group is never put down.
    if (groupIndex_ == 0)
        v = false;
    if (v == down_)
        return;
    // While loading, the stored value is applied as it is; at run time the down button of a group
    // without AllowAllUp refuses to come up, and only another button going down can raise it.
    if (down_ && !allowAllUp_ && !IsLoading())
        return;  // the group keeps one button down
    down_ = v;
    Invalidate();
    if (!v || !Parent())
        return;
    // The siblings' fields are set directly rather than through SetDown, which would refuse to
    // raise a down button whose group lacks AllowAllUp.
    const std::vector<TControl*> siblings = Parent()->ControlList();
    for (TControl* c : siblings)
        if (auto* other = dynamic_cast<TSpeedButton*>(c);
            other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
            other->down_ = false;
            other->Invalidate();
        }
}

void TSpeedButton::SetAllowAllUp(bool v)
{
    allowAllUp_ = v;
    // The whole group shares the setting.
    if (!Parent() || groupIndex_ == 0)
        return;
    // Buttons with the same GroupIndex under this parent take the new value too, this one
    // included.
    for (TControl* c : Parent()->ControlList())
        if (auto* other = dynamic_cast<TSpeedButton*>(c); other && other->groupIndex_ == groupIndex_)
            other->allowAllUp_ = v;
}

void TSpeedButton::SetFlat(bool v)
{
    if (v == flat_)
        return;
    flat_ = v;
    Invalidate();
}

void TSpeedButton::Click()
{
    if (groupIndex_ != 0) {
        // A down button comes up on a click only with AllowAllUp; otherwise the click puts it
        // down, and one that is already down stays so.
        if (down_ && allowAllUp_)
            SetDown(false);
        else
            SetDown(true);
    }
    TGraphicControl::Click();
}

bool TSpeedButton::DialogChar(QChar c)
{
    // Mnemonics are ignored at design time and on a hidden or disabled button.
    if (!IsAccel(c, Caption()) || !Visible() || !Enabled() || IsDesigning())
        return false;
    Click();
    return true;
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Only the left button on an enabled button draws it pressed; MouseUp clears the flag whatever
    // the enabled state is by then.
    if (button == mbLeft && Enabled()) {
        pressed_ = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && pressed_) {
        pressed_ = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::MouseEnter()
{
    // The hover state changes only how a flat button looks, so only a flat one repaints.
    hot_ = true;
    if (flat_)
        Invalidate();
}

void TSpeedButton::MouseLeave()
{
    hot_ = false;
    if (flat_)
        Invalidate();
}

void TSpeedButton::Paint(TCanvas& canvas)
{
    const bool sunken = pressed_ || down_;
    const TRect r = ClientRect();
    canvas.Brush()->SetStyle(bsSolid);
    // A button held down by its group, but not being pressed at this moment, gets the highlight
    // colour as its checked look.
    canvas.Brush()->SetColor(down_ && !pressed_ ? clBtnHighlight : Color());
    canvas.FillRect(r);
    // A flat button shows its edge only under the mouse or when down.
    if (!flat_ || hot_ || sunken) {
        TRect edge = r;
        Frame3D(canvas, edge, sunken ? bvLowered : bvRaised, 1);
    }
    // Glyph and text move one pixel right and down while the button is sunken.
    const int shift = sunken ? 1 : 0;
    int underlined = -1;
    const QString text = StripAccelChars(Caption(), &underlined);
    canvas.SetFont(Font());
    canvas.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    const int textWidth = text.isEmpty() ? 0 : canvas.TextWidth(text);
    const int glyphWidth = glyph_->Empty() ? 0 : glyph_->Width();
    // The 4-pixel gap is there only when both a glyph and text are shown.
    const int gap = glyphWidth > 0 && textWidth > 0 ? 4 : 0;
    // Glyph, gap and text are centred as one block: a 16-pixel glyph with no text on a 23-pixel
    // button starts at x = (23 - 16) / 2 = 3.
    int x = (r.Width() - glyphWidth - gap - textWidth) / 2 + shift;
    if (glyphWidth > 0) {
        const int y = (r.Height() - glyph_->Height()) / 2 + shift;
        glyph_->Draw(canvas, Bounds(x, y, glyph_->Width(), glyph_->Height()));
        x += glyphWidth + gap;
    }
    if (textWidth > 0) {
        canvas.Brush()->SetStyle(bsClear);
        const int y = (r.Height() - canvas.TextHeight(text)) / 2 + shift;
        canvas.TextOut(x, y, text);
        // Underlines the mnemonic character, one pixel below the font's ascent, as wide as that
        // character.
        if (underlined >= 0) {
            const int ux = x + canvas.TextWidth(text.left(underlined));
            const int uy = y + canvas.TextMetric().Ascent + 1;
            canvas.Pen()->SetColor(canvas.Font()->Color());
            canvas.MoveTo(ux, uy);
            canvas.LineTo(ux + canvas.TextWidth(text.mid(underlined, 1)), uy);
        }
    }
}

}  // namespace lum
