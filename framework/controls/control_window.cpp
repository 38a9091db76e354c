/*
 * Keeps a control's window requests as plain fields: caret calls set flags, scrolling and
 * invalidation grow one pending rectangle that Update clears, and a hint is stored with its text
 * and place.
 */
#include "framework/controls/control_window.h"

namespace lum {

void TControlWindowState::CreateCaret(int width, int height)
{
    CaretExists = true;
    CaretVisible = false;
    CaretSize = {width, height};
}

void TControlWindowState::DestroyCaret()
{
    CaretExists = false;
    CaretVisible = false;
}

void TControlWindowState::ScrollArea(int, int dy, const TRect& area)
{
    // Only the vertical offset is kept; dy = 10 on area (0,0,100,50) queues the top strip
    // (0,0,100,10).
    ScrolledBy += dy;
    // What comes into view needs painting.
    if (dy > 0)
        InvalidateRect(Rect(area.Left, area.Top, area.Right, area.Top + dy));
    else if (dy < 0)
        InvalidateRect(Rect(area.Left, area.Bottom + dy, area.Right, area.Bottom));
}

void TControlWindowState::InvalidateRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    Invalid = Invalid.IsEmpty() ? r : Invalid.United(r);
}

void TControlWindowState::ShowHintAt(const QString& text, const TRect& screenRect)
{
    HintVisible = true;
    HintText = text;
    HintRect = screenRect;
}

}  // namespace lum
