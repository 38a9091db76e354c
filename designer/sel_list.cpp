/*
 * Tracks the designer's selection and the grab handles around it. TLumSelList owns one
 * TGrabHandles per selected control, and each TGrabHandles owns up to eight TGrabHandle objects
 * indexed by kind: 0 to 3 are the corners, 4 is the bottom middle, 5 the right middle, 6 the left
 * middle and 7 the top middle. A handle works out its place from its control each time it is asked
 * and does not store it. A resize on one handle runs BeginResize, then MoveResize calls, then
 * EndResize or CancelResize, with the dragged rectangle kept in working_ until the end.
 * PaintOverlay draws the handles and the outline, and list changes invalidate the report areas the
 * selection lies on.
 */
#include "designer/sel_list.h"

#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "framework/controls/win_control.h"
#include "framework/graphics/canvas.h"
#include "framework/system/ui_services.h"

#include <algorithm>

namespace lum {

namespace {

bool IsReport(const TControl* c) { return dynamic_cast<const TCustomQReport*>(c) != nullptr; }
bool IsBand(const TControl* c) { return dynamic_cast<const TQRCustomBand*>(c) != nullptr; }
// A report or a band is only ever selected on its own (see Add).
bool SelectedAlone(const TControl* c) { return IsReport(c) || IsBand(c); }

// Visible in its own parents; whether the form's window is up is the host's business.
bool VisibleOnForm(const TControl* c)
{
    // The topmost control, the one without a parent, is not checked itself. A null control counts
    // as not visible.
    for (; c && c->Parent(); c = c->Parent())
        if (!c->Visible())
            return false;
    return c != nullptr;
}

// A control's client point in the root's client coordinates.
TPoint ToRoot(const TControl* container, TPoint p, const TWinControl* root)
{
    // With no container, or with the root itself, the point is already in root coordinates.
    return container && container != root ? container->ClientToParent(p, root) : p;
}

bool Below(const TControl* c, const TWinControl* root)
{
    // Without a root, any non-null control counts as below it.
    if (!root)
        return c != nullptr;
    for (; c; c = c->Parent())
        if (c == root)
            return true;
    return false;
}

}  // namespace

// This is half a handle's side. At 96 ppi it gives 3, so BoundsRect makes a 6-pixel square; a
// negative ppi gives 0.
int GrabHandleSize(int ppi) { return std::max(ppi, 0) / 32; }

// ---- TGrabHandle

TGrabHandle::TGrabHandle(TGrabHandles* handles, int kind)
    : handles_(handles), kind_(kind), size_(GrabHandleSize(Ui().PixelsPerInch()))
{}

TControl* TGrabHandle::Control() const { return handles_->Control(); }

TControl* TGrabHandle::Container() const
{
    TControl* c = Control();
    if (!c)
        return nullptr;
    // With several selected, handles sit inside their control, in its own client coordinates. A
    // single control's handles sit on its bounds, which are in its parent's coordinates.
    return handles_->Several() ? c : static_cast<TControl*>(c->Parent());
}

TPoint TGrabHandle::Point() const
{
    const TControl* c = Control();
    if (!c)
        return {};
    const int s = size_;
    // Inset by s so the whole square stays inside the control. For w=100, h=40 and s=3, kind 5 is
    // at (97,20).
    if (handles_->Several()) {
        const int w = c->Width(), h = c->Height();
        switch (kind_) {
        case 0: return {s, s};
        case 1: return {w - s, s};
        case 2: return {s, h - s};
        case 3: return {w - s, h - s};
        case 4: return {w / 2, h - s};
        case 5: return {w - s, h / 2};
        case 6: return {s, h / 2};
        default: return {w / 2, s};
        }
    }
    const int l = c->Left(), t = c->Top(), r = l + c->Width(), b = t + c->Height();
    switch (kind_) {
    case 0: return {l, t};
    case 1: return {r, t};
    case 2: return {l, b};
    case 3: return {r, b};
    case 4: return {l + c->Width() / 2, b};
    case 5: return {r, t + c->Height() / 2};
    case 6: return {l, t + c->Height() / 2};
    default: return {l + c->Width() / 2, t};
    }
}

TRect TGrabHandle::BoundsRect() const
{
    const TPoint p = Point();
    return Rect(p.X - size_, p.Y - size_, p.X + size_, p.Y + size_);
}

TRect TGrabHandle::RootRect(const TWinControl* root) const
{
    const TRect r = BoundsRect();
    // The container's client origin in root coordinates moves the square from container
    // coordinates into root coordinates.
    const TPoint o = ToRoot(Container(), {0, 0}, root);
    return r.Translated(o.X, o.Y);
}

bool TGrabHandle::IsBelow(const TWinControl* root) const
{
    const TControl* c = Control();
    // Tests the control's parent, or the control itself when it has none, since a single control's
    // handle points are in parent coordinates.
    return c && Below(c->Parent() ? static_cast<const TControl*>(c->Parent()) : c, root);
}

TCursor TGrabHandle::Cursor() const
{
    const TControl* c = Control();
    // A report or a multiple selection gets no resize cursor, just as BeginResize refuses both.
    if (!c || IsReport(c) || handles_->Several())
        return crDefault;
    // Indexed by kind: 0 and 3 diagonal one way, 1 and 2 the other, 4 and 7 vertical, 5 and 6
    // horizontal.
    static constexpr TCursor kCursors[8] = {crSizeNWSE, crSizeNESW, crSizeNESW, crSizeNWSE,
                                            crSizeNS,   crSizeWE,   crSizeWE,   crSizeNS};
    return kCursors[kind_];
}

void TGrabHandle::Paint(TCanvas& canvas, const TWinControl* root) const
{
    const TControl* c = Control();
    if (!c)
        return;
    const TRect r = RootRect(root);
    TColor fill = clRed, frame = clRed;
    // Red for a multiple selection or a move-locked control; otherwise olive with a blue frame.
    if (!handles_->Several() && !(c->Tag() & kLockMove)) {
        fill = clOlive;
        frame = clBlue;
    }
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(fill);
    canvas.FillRect(r);
    if (!handles_->Several()) {
        canvas.Brush()->SetColor(frame);
        canvas.FrameRect(r);
    }
}

TPoint TGrabHandle::ParentPoint(TPoint rootPoint) const
{
    const TControl* c = Control();
    // Uses root_ as BeginResize stored it, so this only gives meaningful points during a resize.
    const TPoint o = ToRoot(c ? c->Parent() : nullptr, {0, 0}, root_);
    return {rootPoint.X - o.X, rootPoint.Y - o.Y};
}

bool TGrabHandle::BeginResize(TPoint rootPoint, const TWinControl* root)
{
    TControl* c = Control();
    // Refused for a gone control, a multiple selection, a report, the kLockResize bit, or a
    // control not under root. Nothing changes then.
    if (!c || handles_->Several() || IsReport(c) || (c->Tag() & kLockResize) || !IsBelow(root))
        return false;
    root_ = root;
    const TPoint p = ParentPoint(rootPoint);
    const TPoint h = Point();
    // The offset from the press point to the handle's centre, which MoveResize subtracts so the
    // edge does not jump to the mouse. A press at (103,52) on a handle at (100,50) gives (3,2).
    grabOffset_ = {p.X - h.X, p.Y - h.Y};
    // working_ is the outline drawn while dragging. The control itself is untouched until
    // EndResize.
    working_ = c->BoundsRect();
    resizing_ = true;
    handles_->List()->InvalidateOverlay();
    return true;
}

void TGrabHandle::MoveResize(TPoint rootPoint)
{
    const TControl* c = Control();
    if (!resizing_ || !c)
        return;
    const TPoint p0 = ParentPoint(rootPoint);
    const TPoint p{p0.X - grabOffset_.X, p0.Y - grabOffset_.Y};
    // The edges each kind moves: left, top, right, bottom.
    static constexpr bool kEdges[8][4] = {{true, true, false, false},  {false, true, true, false},
                                          {true, false, false, true},  {false, false, true, true},
                                          {false, false, false, true}, {false, false, true, false},
                                          {true, false, false, false}, {false, true, false, false}};
    const bool* moves = kEdges[kind_];
    // Rebuilt each call from the control's current bounds, not from the previous working_, so the
    // edges this kind does not move stay where the control has them.
    TRect r = c->BoundsRect();
    if (moves[0])
        r.Left = p.X;
    if (moves[1])
        r.Top = p.Y;
    if (moves[2])
        r.Right = p.X;
    if (moves[3])
        r.Bottom = p.Y;
    working_ = r.Normalized();
    handles_->List()->InvalidateOverlay();
}

bool TGrabHandle::EndResize()
{
    TControl* c = Control();
    if (!resizing_)
        return false;
    // Cleared before the control check, so a resize whose control has gone still ends.
    resizing_ = false;
    if (!c)
        return false;
    TRect r = working_;
    // A control whose style fixes a side keeps it.
    if (c->ControlStyle().Contains(csFixedWidth))
        r.Right = r.Left + c->Width();
    if (c->ControlStyle().Contains(csFixedHeight))
        r.Bottom = r.Top + c->Height();
    const TRect before = c->BoundsRect();
    // Reposition may free handles, because Show frees the kinds outside the set. From
    // SetBoundsRect on, only the locals c and handles are used, no members of this handle.
    TGrabHandles* handles = handles_;
    c->SetBoundsRect(r);
    c->Repaint();
    handles->Reposition();
    handles->ShowAll();
    handles->List()->InvalidateOverlay();
    // True only when the bounds differ afterwards, so a drag back to the start reports no change.
    return c->BoundsRect() != before;
}

void TGrabHandle::CancelResize()
{
    if (!resizing_)
        return;
    // The control is untouched. With resizing_ false, the outline is no longer drawn and working_
    // is ignored.
    resizing_ = false;
    handles_->List()->InvalidateOverlay();
}

TRect TGrabHandle::OutlineRootRect(const TWinControl* root) const
{
    const TControl* c = Control();
    const TPoint o = ToRoot(c ? c->Parent() : nullptr, {0, 0}, root);
    // working_ is in the parent's coordinates, as BeginResize took it.
    return working_.Translated(o.X, o.Y);
}

TRect TGrabHandle::OutlineClip(const TWinControl* root) const
{
    // The outline stays inside the report (or the topmost parent).
    const TControl* c = Control();
    const TControl* container = c ? c->Parent() : nullptr;
    // Climbs to root, to a report or to a control without a parent, whichever comes first. An
    // empty rect comes back when that control is not under root.
    while (container && container != root && container->Parent() && !IsReport(container))
        container = container->Parent();
    if (!container)
        return {};
    if (!Below(container, root))
        return {};
    const TPoint o = ToRoot(container, {0, 0}, root);
    return container->ClientRect().Translated(o.X, o.Y);
}

// ---- TGrabHandles

TGrabHandles::TGrabHandles(TLumSelList* list, TControl* control) : list_(list), control_(control) {}

TGrabHandles::~TGrabHandles() = default;

bool TGrabHandles::Several() const { return list_->Count() > 1; }

TGrabHandle* TGrabHandles::Handle(int kind) const
{
    return kind >= 0 && kind < 8 ? handles_[static_cast<size_t>(kind)].get() : nullptr;
}

int TGrabHandles::HandleCount() const
{
    return static_cast<int>(
        std::count_if(handles_.begin(), handles_.end(), [](const auto& h) { return h != nullptr; }));
}

void TGrabHandles::Create(int kind)
{
    // The kind must be 0 to 7, which is not checked here, unlike Handle.
    if (!handles_[static_cast<size_t>(kind)])
        handles_[static_cast<size_t>(kind)] = std::make_unique<TGrabHandle>(this, kind);
}

void TGrabHandles::Free(int kind) { handles_[static_cast<size_t>(kind)].reset(); }

void TGrabHandles::Show()
{
    const TControl* c = Control();
    // A report gets no handles, and visible_ keeps its value.
    if (!c || IsReport(c))
        return;
    // A handle takes its place and its look from its point and the list each
    // time it is asked, so a kept handle is up to date as it stands (and one
    // being dragged survives the update).
    if (IsBand(c)) {
        // A band gets only its bottom and top middle handles (4 and 7), which move vertical edges
        // only.
        for (int k = 0; k < 8; ++k)
            if (k == 4 || k == 7)
                Create(k);
            else
                Free(k);
    } else if (Several()) {
        // A multiple selection gets the four corners only, none of which can start a resize.
        for (int k = 0; k < 4; ++k)
            Create(k);
        for (int k = 4; k < 8; ++k)
            Free(k);
    } else {
        for (int k = 0; k < 8; ++k)
            Create(k);
    }
    visible_ = true;
}

void TGrabHandles::Hide()
{
    for (int k = 0; k < 8; ++k)
        Free(k);
    visible_ = false;
}

void TGrabHandles::Reposition()
{
    // Handles follow their control by themselves; what changes is whether a
    // band's or several's set still fits, which Show settles.
    if (visible_)
        Show();
}

void TGrabHandles::ShowAll()
{
    // Only sets the flag; Show is what creates the handles.
    if (visible_)
        return;
    visible_ = true;
}

// ---- TLumSelList

TLumSelList::TLumSelList() = default;
TLumSelList::~TLumSelList() = default;

TGrabHandles* TLumSelList::Items(int index) const
{
    return index >= 0 && index < Count() ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

TControl* TLumSelList::Controls(int index) const
{
    const TGrabHandles* h = Items(index);
    return h ? h->Control() : nullptr;
}

int TLumSelList::IndexOf(const TControl* control) const
{
    // A null control is never found.
    for (int i = 0; i < Count(); ++i)
        if (control && entries_[static_cast<size_t>(i)]->Control() == control)
            return i;
    return -1;
}

bool TLumSelList::Add(TControl* control)
{
    if (!control)
        return false;
    // A report or band replaces the whole selection, and while one is selected nothing else can be
    // added. Re-adding a selected report clears the list and adds it again, returning true.
    if (SelectedAlone(control))
        Clear();
    else if (Count() > 0 && SelectedAlone(Controls(0)))
        return false;
    if (IndexOf(control) >= 0)
        return false;
    entries_.push_back(std::make_unique<TGrabHandles>(this, control));
    // Going from one entry to several changes every entry's handle set, so all of them are shown
    // again.
    if (handlesShown_)
        UpdateShownHandles();
    InvalidateOverlay();
    return true;
}

void TLumSelList::Remove(TControl* control)
{
    const int i = IndexOf(control);
    if (i < 0)
        return;
    // Invalidated before erasing because InvalidateOverlay walks entries_. Afterwards, the removed
    // control's area would not be repainted.
    InvalidateOverlay();
    entries_.erase(entries_.begin() + i);
    if (handlesShown_)
        UpdateShownHandles();
}

void TLumSelList::Clear()
{
    // Invalidated first for the same reason as in Remove. handlesShown_ keeps its value.
    InvalidateOverlay();
    entries_.clear();
}

void TLumSelList::Refresh()
{
    // Entries whose control now reads null are dropped before the rest are repositioned.
    std::erase_if(entries_, [](const auto& e) { return e->Control() == nullptr; });
    for (auto& e : entries_)
        e->Reposition();
    InvalidateOverlay();
}

void TLumSelList::Show()
{
    handlesShown_ = true;
    for (int i = Count() - 1; i >= 0; --i)
        entries_[static_cast<size_t>(i)]->Show();
    InvalidateOverlay();
}

void TLumSelList::Hide()
{
    handlesShown_ = false;
    for (int i = Count() - 1; i >= 0; --i)
        entries_[static_cast<size_t>(i)]->Hide();
    InvalidateOverlay();
}

void TLumSelList::UpdateShownHandles()
{
    // One entry or several decides every entry's set of handles.
    for (int i = Count() - 1; i >= 0; --i)
        entries_[static_cast<size_t>(i)]->Show();
}

TGrabHandle* TLumSelList::HandleAt(TPoint rootPoint, const TWinControl* root) const
{
    // The last-added entry is tried first, and kinds run from 7 down to 0. The first square
    // holding the point wins, with its right and bottom edges excluded.
    for (int i = Count() - 1; i >= 0; --i) {
        const TGrabHandles* h = entries_[static_cast<size_t>(i)].get();
        if (!h->Visible() || !h->Control())
            continue;
        for (int k = 7; k >= 0; --k)
            if (TGrabHandle* handle = h->Handle(k); handle && handle->IsBelow(root)) {
                const TRect r = handle->RootRect(root);
                if (rootPoint.X >= r.Left && rootPoint.X < r.Right && rootPoint.Y >= r.Top && rootPoint.Y < r.Bottom)
                    return handle;
            }
    }
    return nullptr;
}

TCursor TLumSelList::CursorAt(TPoint rootPoint, const TWinControl* root) const
{
    // While dragging, the dragged handle's cursor holds wherever the mouse is.
    if (const TGrabHandle* resizing = ResizingHandle())
        return resizing->Cursor();
    const TGrabHandle* h = HandleAt(rootPoint, root);
    return h ? h->Cursor() : crDefault;
}

TGrabHandle* TLumSelList::ResizingHandle() const
{
    for (const auto& e : entries_)
        for (int k = 0; k < 8; ++k)
            if (TGrabHandle* h = e->Handle(k); h && h->Resizing())
                return h;
    return nullptr;
}

void TLumSelList::PaintOverlay(TCanvas& canvas, const TWinControl* root) const
{
    for (const auto& e : entries_) {
        // Hidden entries, and controls hidden within their parents, draw no handles.
        if (!e->Visible() || !VisibleOnForm(e->Control()))
            continue;
        for (int k = 0; k < 8; ++k)
            if (const TGrabHandle* h = e->Handle(k); h && h->IsBelow(root))
                h->Paint(canvas, root);
    }
    if (const TGrabHandle* h = ResizingHandle(); h && h->IsBelow(root)) {
        // Saving and restoring keeps the outline's clip from reaching later drawing on the canvas.
        canvas.SaveDC();
        canvas.SetClipRect(h->OutlineClip(root));
        DrawDesignOutline(canvas, h->OutlineRootRect(root));
        canvas.RestoreDC();
    }
}

void TLumSelList::InvalidateOverlay() const
{
    // The handles lie on the report, which a scroll box may show on a
    // surface of its own: invalidating the form alone would not reach it.
    std::vector<const TControl*> done;
    for (const auto& e : entries_) {
        TControl* area = e->Control();
        // An entry's area is its report, or its topmost control when no report is above it. An
        // area shared by several entries is invalidated once.
        while (area && area->Parent() && !IsReport(area))
            area = area->Parent();
        if (area && std::find(done.begin(), done.end(), area) == done.end()) {
            done.push_back(area);
            area->Invalidate();
        }
    }
}

void DrawDesignOutline(TCanvas& canvas, const TRect& r)
{
    canvas.DrawFocusRect(r);
    // A second rectangle inset by one pixel makes the outline two pixels thick.
    canvas.DrawFocusRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
}

}  // namespace lum
