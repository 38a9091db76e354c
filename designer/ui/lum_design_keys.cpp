// The design form's keys (it previews every key of its controls): arrows
// size the selection with Shift, move it with Ctrl and scroll the report
// otherwise; Delete deletes; numpad + and - zoom; the keys that start typing
// a value go to the property panel.
#include "designer/lum_form.h"
#include "designer/ui/lum_design.h"
#include "framework/controls/scroll_box.h"
#include "framework/controls/virtual_keys.h"

namespace lum {

namespace {

// Digits, letters, the desktop's own keys, the numeric pad's digits, *,
// separator, decimal point and /: what starts a value in the property panel.
bool StartsAValue(uint16_t key) { return (key >= 0x30 && key <= 0x6A) || key == 0x6C || key == 0x6E || key == 0x6F; }

// A window that is not shown keeps the focus where it is.
void FocusIfShown(TWinControl* control)
{
    if (control->CanFocus())
        control->SetFocus();
}

void ScrollBy(TControlScrollBar* bar, int direction)
{
    bar->SetPosition(bar->Position() + direction * bar->Increment());
}

// The panel is refreshed for the selection first, so the key reaches the
// editor of the control it was typed on.
void HandToPropertyPanel(uint16_t key, TShiftState shift)
{
    TCustomLumForm* main = LumMainForm();
    if (!main)
        return;
    main->UpdatePropertyPanel();
    main->HandKeyToPropertyPanel(key, shift);
}

}  // namespace

void TfrmLumDesign::FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift)
{
    (void)sender;
    TScrollBox* box = ReportOwner();
    const int sign = key == VK_LEFT || key == VK_UP ? -1 : 1;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        const bool horizontal = key == VK_LEFT || key == VK_RIGHT;
        const int dx = horizontal ? sign : 0;
        const int dy = horizontal ? 0 : sign;
        // Shift is asked first: Shift+Ctrl sizes.
        if (shift.Contains(ssShift))
            ResizeSelectionBy(dx, dy);
        else if (shift.Contains(ssCtrl))
            MoveSelectionBy(dx, dy);
        else if (box)
            ScrollBy(horizontal ? box->HorzScrollBar() : box->VertScrollBar(), sign);
        break;
    }
    case VK_DELETE:
        DeleteSelection();
        key = 0;  // deleted once; nothing else sees the press
        return;
    case VK_ADD: Zoom(true); break;
    case VK_SUBTRACT: Zoom(false); break;
    case VK_F1: return;
    default:
        if (StartsAValue(key))
            HandToPropertyPanel(key, shift);
        break;
    }
    FocusIfShown(this);
}

}  // namespace lum
