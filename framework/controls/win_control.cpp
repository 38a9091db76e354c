/*
 * Implements the windowed control that parents other controls. It keeps its children in z-order in
 * controls_ and its windowed children in a separate tab list. It lays out aligned children when a
 * child comes or goes or its own bounds change, and walks the tab list to move the focus.
 * InsertControl and RemoveControl keep both lists and the child's parent pointer in step, and tell
 * the root when the focused branch leaves. A tab place asked for before a control has a parent, or
 * while it loads, waits in pendingTabOrder_ until insertion or Loaded. Keys reach the root first
 * when it previews them, then the focused control's handlers.
 */
#include "framework/controls/win_control.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TWinControl)

TWinControl::TWinControl(TComponent* owner) : TControl(owner)
{
    // Adds csOpaque to whatever style the TControl constructor set instead of replacing it.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
}

TWinControl::~TWinControl()
{
    // Children go with their parent, also those another component owns.
    while (!controls_.empty()) {
        // The last child is taken each round; RemoveControl erases it from controls_, so the loop
        // ends once every child is detached, and nothing in front of it shifts.
        TControl* child = controls_.back();
        RemoveControl(child);
        // Freed only after RemoveControl has cleared its parent pointer, so the dying child no
        // longer points back at this control.
        child->Free();
    }
    // The host showing this control as its root is told last, once every child is gone.
    if (host_)
        host_->RootDestroyed();
}

TControl* TWinControl::Controls(int index) const
{
    // Out-of-range indexes throw instead of reading past the vector; with 3 children, indexes 0 to
    // 2 pass and 3 throws.
    if (index < 0 || index >= ControlCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return controls_[index];
}

int TWinControl::IndexOfControl(const TControl* control) const
{
    const auto it = std::find(controls_.begin(), controls_.end(), control);
    // The index is the place in z-order, the last entry being topmost as ControlAtPos scans from
    // the back; -1 when control is not a direct child.
    return it == controls_.end() ? -1 : static_cast<int>(it - controls_.begin());
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // Climbs through Parent() links from control, so this is true for control == this and for a
    // descendant at any depth; a null control gives false.
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl* control)
{
    // Appended at the end, so a new child is topmost in z-order and, if windowed, last in tab
    // order.
    controls_.push_back(control);
    control->parent_ = this;
    // Only windowed children take part in the tab list.
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        tabList_.push_back(win);
        // A place asked for while it had no parent (or in a pasted block).
        if (win->pendingTabOrder_ >= 0 && !win->IsLoading()) {
            // A child still loading keeps its wanted place for Loaded, where FixupTabList places
            // all siblings at once.
            MoveTab(win, win->pendingTabOrder_);
            // Cleared once applied, so TabOrder now reports the real place in tabList_.
            win->pendingTabOrder_ = -1;
        }
    }
    // Only an aligned child changes how its siblings are laid out; one with alNone keeps its
    // bounds.
    if (control->Align() != alNone)
        Realign();
    control->Invalidate();
    TreeChanged();
}

void TWinControl::RemoveControl(TControl* control)
{
    const int index = IndexOfControl(control);
    if (index < 0)
        return;
    // Worked out before the child is detached, while the root's focused control still lies inside
    // this tree. The first test catches a focused direct child of a root; the ContainsControl test
    // catches the focus anywhere inside a removed windowed branch.
    const bool focused = control == FocusedControl() ||
                         (dynamic_cast<TWinControl*>(control) &&
                          static_cast<TWinControl*>(control)->ContainsControl(Root() ? Root()->FocusedControl() : nullptr));
    // Invalidated while the child is still part of this control, so the area it covered is
    // repainted.
    Invalidate();
    TWinControl* root = Root();
    controls_.erase(controls_.begin() + index);
    std::erase(tabList_, control);
    control->parent_ = nullptr;
    // The root hears of it only after parent_ is cleared, so the branch is already out of the
    // tree.
    if (focused && root)
        root->FocusedControlRemoved();
    if (control->Align() != alNone)
        Realign();
    TreeChanged();
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) const
{
    const TPoint scroll = ScrollOffset();
    // Moves the client point into the children's space; e.g. (10, 5) in a container scrolled by
    // (0, 100) tests children at (10, 105).
    p = {p.X + scroll.X, p.Y + scroll.Y};
    // Back to front: of two overlapping children the one later in controls_ is on top and wins.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        // Hidden children are never hit; disabled ones only with allowDisabled or in design state.
        if (!c->Visible() || !(c->Enabled() || allowDisabled || c->IsDesigning()))
            continue;
        // Right and bottom edges are exclusive: a child at Left 10 with Width 20 covers X from 10
        // to 29.
        if (p.X >= c->Left() && p.Y >= c->Top() && p.X < c->Left() + c->Width() && p.Y < c->Top() + c->Height())
            return c;
    }
    return nullptr;
}

TControl* TWinControl::FindDeepestControl(TPoint p, bool allowDisabled)
{
    // Starts at this control, so a point over no child returns this.
    TControl* found = this;
    TWinControl* container = this;
    while (TControl* hit = container->ControlAtPos(p, allowDisabled)) {
        const TPoint scroll = container->ScrollOffset();
        // Each step turns p into the hit child's own client coordinates; e.g. p (50, 40) in an
        // unscrolled container over a child at (30, 10) becomes (20, 30).
        p = {p.X + scroll.X - hit->Left(), p.Y + scroll.Y - hit->Top()};
        found = hit;
        // A non-windowed hit has no children, so the search ends on it.
        container = dynamic_cast<TWinControl*>(hit);
        if (!container)
            break;
    }
    return found;
}

// ---- alignment

void TWinControl::EnableAlign()
{
    // Only the call that brings the lock back to 0 realigns, and only if a Realign was refused
    // meanwhile; calls at 0 do nothing.
    if (alignLock_ > 0 && --alignLock_ == 0 && alignPending_)
        Realign();
}

void TWinControl::Realign()
{
    // Any reason to wait records the request in alignPending_, to be carried out by EnableAlign or
    // Loaded; aligning_ blocks a Realign started by the layout pass itself.
    if (alignLock_ > 0 || IsLoading() || IsDestroying() || aligning_) {
        alignPending_ = true;
        return;
    }
    // Cleared before the pass, so a request refused during it sets the flag again.
    alignPending_ = false;
    aligning_ = true;
    try {
        TRect rect = ClientRect();
        AlignControls(nullptr, rect);
    } catch (...) {
        // Reset on the error path too; otherwise every later Realign would be deferred for good.
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

void TWinControl::AlignControls(TControl*, TRect& rect)
{
    // Edges first in z-order, each taking its strip off the free rectangle;
    // the client-aligned ones share what is left.
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        // Within one kind, children go in z-order. E.g. client (0, 0, 200, 100), an alTop of
        // height 20 and an alBottom of height 30: the top one gets Y 0 and rect.Top becomes 20,
        // the bottom one gets Y 70 and rect.Bottom becomes 70, an alClient child gets (0, 20) with
        // size 200 by 50.
        for (TControl* c : controls_) {
            // Hidden children take no strip.
            if (c->Align() != kind || !c->Visible())
                continue;
            switch (kind) {
            case alTop:
                c->SetBounds(rect.Left, rect.Top, rect.Width(), c->Height());
                rect.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(rect.Left, rect.Bottom - c->Height(), rect.Width(), c->Height());
                rect.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(rect.Left, rect.Top, c->Width(), rect.Height());
                rect.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), rect.Height());
                rect.Right -= c->Width();
                break;
            case alClient:
                // Clamped at 0 when the edges used up more than the area; several alClient
                // children all get the same rectangle, since rect is not shrunk here.
                c->SetBounds(rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
                break;
            default:
                break;
            }
        }
    }
}

void TWinControl::BoundsChanged()
{
    // A change of size reruns the layout, under the same deferral rules as Realign.
    Realign();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Runs before the control's own pending place is used, so its children are in order first.
    FixupTabList();
    // Read on its own (a pasted block): the parent was not part of the read.
    if (pendingTabOrder_ >= 0 && Parent() && !Parent()->IsLoading())
        Parent()->MoveTab(this, pendingTabOrder_);
    // Always cleared: a place with no parent to apply it in is dropped.
    pendingTabOrder_ = -1;
    // A layout refused while loading runs now.
    if (alignPending_)
        Realign();
}

// ---- font and colour reach the children that follow their parent

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // Passed to every direct child; what it does with the change is up to the child.
    for (TControl* c : controls_)
        c->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* c : controls_)
        c->ParentColorChanged();
}

void TWinControl::EnabledChanged()
{
    TControl::EnabledChanged();
    if (!controls_.empty())
        TreeChanged();
}

// ---- tab order

int TWinControl::TabOrder() const
{
    // Without a parent only the wanted place exists; e.g. after SetTabOrder(3) on an unparented
    // control this reads back 3.
    if (!Parent())
        return pendingTabOrder_ >= 0 ? pendingTabOrder_ : -1;
    const auto& list = Parent()->tabList_;
    if (pendingTabOrder_ >= 0)
        return pendingTabOrder_;  // still to be placed: what was asked for
    const auto it = std::find(list.begin(), list.end(), this);
    // Otherwise the index in the parent's tab list.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int v)
{
    // Negative values become 0; values past the end are clamped later by MoveTab.
    if (v < 0)
        v = 0;
    // Kept until InsertControl or Loaded can place it among its siblings.
    if (!Parent() || IsLoading()) {
        pendingTabOrder_ = v;
        return;
    }
    pendingTabOrder_ = -1;
    Parent()->MoveTab(this, v);
}

void TWinControl::MoveTab(TWinControl* child, int position)
{
    const auto it = std::find(tabList_.begin(), tabList_.end(), child);
    if (it == tabList_.end())
        return;
    tabList_.erase(it);
    // Clamped after the child is taken out: in a list of 4, position 10 puts it at index 3, the
    // end.
    position = std::clamp(position, 0, static_cast<int>(tabList_.size()));
    tabList_.insert(tabList_.begin() + position, child);
}

void TWinControl::FixupTabList()
{
    // Each child goes to the place it was read with; places outside the
    // list, or taken twice, leave the rest in reading order.
    const int count = static_cast<int>(tabList_.size());
    // One slot per place; a later child wanting a place already taken overwrites the earlier one.
    std::vector<TWinControl*> places(count, nullptr);
    bool any = false;
    for (TWinControl* c : tabList_) {
        const int wanted = c->pendingTabOrder_;
        if (wanted >= 0 && wanted < count)
            places[wanted] = c;
        // Set even for places out of range; with no pending place at all the reading order stays
        // untouched.
        any = any || wanted >= 0;
        c->pendingTabOrder_ = -1;
    }
    if (!any)
        return;
    // Placed in ascending order; e.g. A, B, C read with places 2, 0, 1: B to 0 gives B, A, C, C to
    // 1 gives B, C, A, and A to 2 leaves B, C, A.
    for (int i = 0; i < count; ++i)
        if (places[i])
            MoveTab(places[i], i);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    // Depth first: each child is followed by its whole subtree before its next sibling, so Tab
    // goes through a panel's controls before leaving it.
    for (TWinControl* c : tabList_) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    const int count = static_cast<int>(list.size());
    if (count == 0)
        return nullptr;
    const auto it = std::find(list.begin(), list.end(), current);
    // Without a current control the walk starts before the first (or after
    // the last) one.
    int start = it == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - list.begin());
    // E.g. forward with no current control and 5 entries, the walk starts at 4, so the first step
    // wraps round to 0.
    int i = start;
    do {
        i = goForward ? (i + 1) % count : (i - 1 + count) % count;
        TWinControl* c = list[i];
        // current itself is skipped even if focusable, so a full round with no other candidate
        // gives nullptr.
        if (c != current && c->CanFocus() && !c->IsDesigning() && (!checkTabStop || c->TabStop()) &&
            (!checkParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // checkParent is false, so controls nested at any depth take part.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, false))
        next->SetFocus();
}

void TWinControl::SelectFirst()
{
    // The first tab stop is preferred; failing that, the first control that can take the focus at
    // all.
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    if (!first)
        first = FindNextControl(nullptr, true, false, false);
    if (first)
        first->SetFocus();
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

bool TWinControl::DialogKey(uint16_t key, TShiftState shift)
{
    // Walks a copy, since a child's handler may add, remove or free controls; IndexOfControl skips
    // children removed meanwhile, and the weak reference ends the walk as handled if this control
    // was destroyed.
    const std::vector<TControl*> children = controls_;
    TWeak<TWinControl> self(this);
    for (TControl* c : children) {
        if (!self)
            return true;
        if (IndexOfControl(c) >= 0 && c->DialogKey(key, shift))
            return true;
    }
    return false;
}

bool TWinControl::DialogChar(QChar ch)
{
    // Same guards as DialogKey.
    const std::vector<TControl*> children = controls_;
    TWeak<TWinControl> self(this);
    for (TControl* c : children) {
        if (!self)
            return true;
        if (IndexOfControl(c) >= 0 && c->DialogChar(ch))
            return true;
    }
    return false;
}

// ---- focus and keys

bool TWinControl::Focused() const
{
    const TWinControl* root = Root();
    return root && root->FocusedControl() == this;
}

bool TWinControl::CanFocus() const
{
    // Visible and enabled must hold for this control and every ancestor.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    if (TWinControl* root = Root()) {
        TWeak<TWinControl> self(this);
        // A focused root is recorded as a null focused control.
        root->SetFocusedControl(root == this ? nullptr : this);
        // The weak reference keeps the host call from using this control if it was destroyed
        // during SetFocusedControl.
        if (IControlHost* host = root->RootHost(); host && self)
            host->FocusControl(root == this ? nullptr : this);
    }
}

void TWinControl::WndProc(TMessage& m)
{
    // Key messages do not go through TControl::WndProc.
    if (IsKeyMessage(m.Msg)) {
        PassKey(m);
        return;
    }
    TControl::WndProc(m);
}

void TWinControl::PassKey(TMessage& m)
{
    // A root that previews keys sees them before the focused control; a key
    // it sets to 0 goes no further.
    TWinControl* root = Root();
    // The root previews only keys of other controls; the root itself goes straight to its own
    // handlers.
    if (root && root != this && root->PreviewsKeys()) {
        TWeak<TWinControl> self(this);
        root->PassKey(m);
        // The key goes no further if the root's handlers destroyed this control, or cleared the
        // key (a null char for WM_CHAR).
        if (!self || (m.Msg != WM_CHAR && m.Key == 0) || (m.Msg == WM_CHAR && m.Char.isNull()))
            return;
    }
    switch (m.Msg) {
    case WM_KEYDOWN: KeyDown(m.Key, m.Shift); break;
    case WM_KEYUP: KeyUp(m.Key, m.Shift); break;
    case WM_CHAR: KeyPress(m.Char); break;
    default: break;
    }
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

// ---- streaming

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    // Copy: a writer's callback must not see the list change under it.
    const std::vector<TControl*> children = controls_;
    // Only children whose owner is root are handed to proc; the rest are skipped.
    for (TControl* c : children)
        if (c->Owner() == root)
            proc(c);
}

void TWinControl::SetChildOrder(TComponent* child, int order)
{
    // Components that are not controls, or that have another parent, are ignored.
    if (auto* control = dynamic_cast<TControl*>(child); control && control->Parent() == this)
        control->SetZOrderPosition(order);
}

}  // namespace lum
