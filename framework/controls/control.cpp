/*
 * Implements the shared behaviour of every control: geometry and its screen mapping, the parent
 * chain, following the parent's font, colour and hint setting, z-order, and message dispatch. Most
 * setters store a field and then call a virtual notifier (ColorChanged, FontChanged, TextChanged),
 * which ends in Changed(). That reaches the host found through Root(); without a host, paint and
 * change requests do nothing. Geometry changes also repaint the parent's area, ask for realignment
 * and tell bounds watchers. Messages run Perform → Dispatch (designer hook first) → WndProc → the
 * virtual handlers → the On* events.
 */
#include "framework/controls/control.h"

#include "framework/controls/win_control.h"

#include <algorithm>

namespace lum {

// Cursor is described by TCursorTypeInfo so it can go through the property system as one of the
// named stock cursors, with crDefault given as its default.
LUM_REGISTER(TControl,
    Prop("Left", &Self::Left, &Self::SetLeft),
    Prop("Top", &Self::Top, &Self::SetTop),
    Prop("Width", &Self::Width, &Self::SetWidth),
    Prop("Height", &Self::Height, &Self::SetHeight),
    Prop("Cursor", &Self::Cursor, &Self::SetCursor).Type(TCursorTypeInfo()).Default(crDefault),
    Prop("Hint", &Self::Hint, &Self::SetHint))

const TIdentMap& CursorIdents()
{
    // A function-local static is built once, on the first call; it pairs each stock cursor value
    // with its identifier.
    static const TIdentMap map = {
        {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"},
        {crIBeam, "crIBeam"}, {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"}, {crSizeNWSE, "crSizeNWSE"},
        {crSizeWE, "crSizeWE"}, {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
        {crNoDrop, "crNoDrop"}, {crHSplit, "crHSplit"}, {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"},
        {crSQLWait, "crSQLWait"}, {crNo, "crNo"}, {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
        {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
    };
    return map;
}

const TTypeInfo* TCursorTypeInfo()
{
    // The lambda runs once; the range matches TCursor's int16_t, and idents lets a value such as
    // crHandPoint be handled by name.
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.kind = TTypeKind::Integer;
        t.name = QStringLiteral("TCursor");
        t.minValue = INT16_MIN;
        t.maxValue = INT16_MAX;
        t.idents = &CursorIdents();
        return t;
    }();
    return &info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>())
{
    // Routing the font's own change event here is what lets a direct edit of Font() clear
    // ParentFont.
    font_->OnChange = TNotifyEvent(this, &TControl::FontObjectChanged);
}

TControl::~TControl()
{
    // Leaving the parent keeps its child list free of a pointer to a dead control.
    if (parent_)
        parent_->RemoveControl(this);
}

void TControl::BeforeDestruction()
{
    // Leaves the parent before destruction begins, while virtual calls still reach the derived
    // class; the destructor repeats the same check.
    if (parent_)
        parent_->RemoveControl(this);
}

// ---- parent and bounds

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    // Refuses cycles: the control itself, or for a windowed control any of its descendants. For
    // example, a panel holding an inner panel cannot be put inside that inner panel.
    if (parent == this || (parent && dynamic_cast<TWinControl*>(this) &&
                           static_cast<TWinControl*>(this)->ContainsControl(parent)))
        throw EInvalidOperation(QStringLiteral("Control '%1' cannot have itself as parent").arg(Name()));
    if (parent_)
        parent_->RemoveControl(this);
    // Once inserted, a control still following its parent takes the new parent's font and colour
    // at once.
    if (parent) {
        parent->InsertControl(this);
        if (parentFont_)
            ParentFontChanged();
        if (parentColor_)
            ParentColorChanged();
    }
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Sizes are clamped before the comparison, so SetWidth(-5) on a width of 0 changes nothing.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Invalidating both before and after the change repaints the old area and the new one.
    InvalidateParentArea();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    InvalidateParentArea();
    BoundsChanged();
    if (align_ != alNone)
        RequestAlign();
    TreeChanged();
    if (!boundsWatchers_.empty()) {
        // Works on a copy because a watcher's callback may add or remove watchers; dead or
        // destroying watchers are skipped.
        const std::vector<TWeak<TControl>> watchers = boundsWatchers_;
        for (const TWeak<TControl>& w : watchers)
            if (TControl* c = w.Get(); c && !c->IsDestroying())
                c->WatchedBoundsChanged(this);
    }
}

void TControl::AddBoundsWatcher(TControl* watcher)
{
    // Drops expired entries and any earlier entry for this watcher, so each watcher is listed at
    // most once; a nullptr argument only purges.
    std::erase_if(boundsWatchers_, [watcher](const TWeak<TControl>& w) { return !w || w.Get() == watcher; });
    if (watcher)
        boundsWatchers_.emplace_back(watcher);
}

void TControl::RemoveBoundsWatcher(TControl* watcher)
{
    std::erase_if(boundsWatchers_, [watcher](const TWeak<TControl>& w) { return !w || w.Get() == watcher; });
}

void TControl::SetClientWidth(int v)
{
    // Keeps the non-client border: with width 100 and client width 90, SetClientWidth(50) sets the
    // width to 60.
    SetWidth(width_ - ClientWidth() + v);
}

void TControl::SetClientHeight(int v)
{
    SetHeight(height_ - ClientHeight() + v);
}

TWinControl* TControl::Root() const
{
    const TControl* c = this;
    while (c->parent_)
        c = c->parent_;
    // Yields nullptr when the top of the chain is not a TWinControl.
    return const_cast<TWinControl*>(dynamic_cast<const TWinControl*>(c));
}

IControlHost* TControl::Host() const
{
    TWinControl* root = Root();
    return root ? root->RootHost() : nullptr;
}

TDesignHook* TControl::DesignHook() const
{
    TWinControl* root = Root();
    return root ? root->Designer() : nullptr;
}

bool TControl::MouseCapture() const
{
    IControlHost* host = Host();
    return host && host->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool v)
{
    IControlHost* host = Host();
    if (!host)
        return;
    if (v)
        host->SetCaptureControl(this);
    else if (host->CaptureControl() == this)
        host->SetCaptureControl(nullptr);
}

TPoint TControl::ClientOrigin() const
{
    // A root asks its host where it is on screen; with no host, its own left and top are used.
    if (!parent_) {
        if (const auto* self = dynamic_cast<const TWinControl*>(this); self && self->RootHost())
            return self->RootHost()->RootScreenOrigin();
        return {left_, top_};
    }
    const TPoint p = parent_->ClientOrigin();
    const TPoint scroll = parent_->ScrollOffset();
    // The parent's scroll offset is subtracted: a parent client origin at x 100, a child left of
    // 30 and a scroll of 10 give 120.
    return {p.X + left_ - scroll.X, p.Y + top_ - scroll.Y};
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    const TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    const TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

TPoint TControl::ClientToParent(TPoint p, const TWinControl* ancestor) const
{
    const TControl* c = this;
    // Adds each level's left and top less the parent's scroll until the ancestor or the root is
    // reached; naming an ancestor that is never reached throws.
    while (c->parent_ && c != ancestor) {
        const TPoint scroll = c->parent_->ScrollOffset();
        p = {p.X + c->left_ - scroll.X, p.Y + c->top_ - scroll.Y};
        c = c->parent_;
    }
    if (ancestor && c != ancestor)
        throw EInvalidOperation(QStringLiteral("Control '%1' is not a child of '%2'").arg(Name(), ancestor->Name()));
    return p;
}

TPoint TControl::ParentToClient(TPoint p, const TWinControl* ancestor) const
{
    // The inverse of ClientToParent: this client's origin in the ancestor's coordinates is
    // subtracted.
    const TPoint origin = ClientToParent({0, 0}, ancestor);
    return {p.X - origin.X, p.Y - origin.Y};
}

// ---- state

void TControl::SetVisible(bool v)
{
    if (v == visible_)
        return;
    visible_ = v;
    VisibleChanged();
}

void TControl::VisibleChanged()
{
    InvalidateParentArea();
    if (align_ != alNone)
        RequestAlign();
    TreeChanged();
}

bool TControl::Showing() const
{
    // A single invisible control anywhere up the chain hides this one.
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_)
            return false;
    return true;
}

void TControl::SetHint(const QString& v)
{
    if (v == hint_)
        return;
    hint_ = v;
    Changed();
}

bool TControl::ShowHint() const
{
    // The parents are asked each time, so a form's setting reaches every
    // control that follows it without being copied down.
    const TControl* c = this;
    while (c->parentShowHint_ && c->parent_)
        c = c->parent_;
    return c->showHint_;
}

void TControl::SetShowHint(bool v)
{
    // An explicit setting always stops following the parent, even when the value is unchanged.
    parentShowHint_ = false;
    if (v == showHint_)
        return;
    showHint_ = v;
    TreeChanged();  // the controls that follow this one change too
}

void TControl::SetParentShowHint(bool v)
{
    if (v == parentShowHint_)
        return;
    if (!v)
        showHint_ = ShowHint();  // keeps what it showed until set otherwise
    parentShowHint_ = v;
    TreeChanged();
}

void TControl::SetEnabled(bool v)
{
    if (v == enabled_)
        return;
    enabled_ = v;
    EnabledChanged();
}

void TControl::SetColor(TColor v)
{
    // While the control follows its parent, even an equal colour goes through, so that ParentColor
    // is cleared.
    if (v == color_ && !parentColor_)
        return;
    color_ = v;
    parentColor_ = false;
    ColorChanged();
}

void TControl::SetParentColor(bool v)
{
    if (v == parentColor_)
        return;
    parentColor_ = v;
    // Turning ParentColor on takes the parent's colour now; turning it off keeps the current
    // colour.
    if (v && parent_)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (!parentColor_ || !parent_)
        return;
    color_ = parent_->Color();
    ColorChanged();  // keeps ParentColor: only SetColor clears it
}

void TControl::ColorChanged()
{
    Changed();
}

void TControl::SetParentFont(bool v)
{
    if (v == parentFont_)
        return;
    parentFont_ = v;
    if (v && parent_)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!parentFont_ || !parent_)
        return;
    // The flag makes FontObjectChanged ignore the changes Assign raises, so ParentFont stays true;
    // it is reset before an exception is rethrown so it cannot stay set.
    takingParentFont_ = true;
    try {
        font_->Assign(parent_->Font());
    } catch (...) {
        takingParentFont_ = false;
        throw;
    }
    takingParentFont_ = false;
    FontChanged();
}

void TControl::FontObjectChanged(TObject*)
{
    if (takingParentFont_)
        return;  // ParentFontChanged reports it once, whole
    // A font set on the control itself stops following the parent.
    parentFont_ = false;
    FontChanged();
}

void TControl::FontChanged()
{
    Changed();
}

void TControl::SetCaption(const QString& v)
{
    if (v == caption_)
        return;
    caption_ = v;
    TextChanged();
}

void TControl::SetAlign(TAlign v)
{
    if (v == align_)
        return;
    align_ = v;
    RequestAlign();
}

void TControl::SetControlStyle(TControlStyle v)
{
    if (v == style_)
        return;
    style_ = v;
    Invalidate();
}

void TControl::SetName(const QString& name)
{
    // While the caption is the name, it follows the name.
    const bool follow = style_.Contains(csSetCaption) && !IsLoading() && caption_ == Name();
    TComponent::SetName(name);
    if (follow)
        SetCaption(name);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Once all properties are read, a control still following its parent takes its font and colour
    // again.
    if (parent_ && parentFont_)
        ParentFontChanged();
    if (parent_ && parentColor_)
        ParentColorChanged();
}

// ---- z-order

void TControl::SetZOrderPosition(int position)
{
    if (!parent_)
        return;
    // The parent's list is edited directly (TControl is a friend of TWinControl). The position is
    // clamped: with 3 children, 7 becomes 2 and -1 becomes 0.
    auto& list = parent_->controls_;
    const int count = static_cast<int>(list.size());
    position = std::clamp(position, 0, count - 1);
    const int current = parent_->IndexOfControl(this);
    if (current == position)
        return;
    // The control is erased and then reinserted, so the position counts among the list without it,
    // which has the same length.
    list.erase(list.begin() + current);
    list.insert(list.begin() + position, this);
    if (align_ != alNone)
        RequestAlign();
    InvalidateParentArea();
    TreeChanged();
}

void TControl::BringToFront()
{
    // The last index is the front.
    if (parent_)
        SetZOrderPosition(parent_->ControlCount() - 1);
}

void TControl::SendToBack()
{
    SetZOrderPosition(0);
}

// ---- painting requests

void TControl::Invalidate()
{
    // No paint requests while destroying, and none while hidden or without a host.
    if (IsDestroying())
        return;
    if (IControlHost* host = Host(); host && Showing())
        host->InvalidateControl(this);
}

void TControl::Changed()
{
    if (IsDestroying())
        return;
    if (IControlHost* host = Host())
        host->ControlChanged(this);
}

void TControl::InvalidateParentArea()
{
    // A control with no parent invalidates itself instead.
    if (parent_)
        parent_->Invalidate();
    else
        Invalidate();
}

void TControl::Repaint()
{
    if (IControlHost* host = Host(); host && Showing())
        host->RepaintControl(this);
}

void TControl::RequestAlign()
{
    if (parent_)
        parent_->Realign();
}

void TControl::TreeChanged()
{
    if (IControlHost* host = Host())
        host->TreeChanged();
}

// ---- messages

intptr_t TControl::Perform(uint32_t msg, intptr_t wparam, intptr_t lparam)
{
    TMessage m;
    m.Msg = msg;
    m.WParam = wparam;
    m.LParam = lparam;
    // The handlers may set Result, which is returned after dispatch.
    Dispatch(m);
    return m.Result;
}

void TControl::Dispatch(TMessage& message)
{
    if (IsDesigning()) {
        // Only a design-state control offers messages to the hook; true consumes the message
        // before WndProc.
        if (TDesignHook* hook = DesignHook(); hook && hook->IsDesignMsg(this, message))
            return;
    }
    WndProc(message);
}

void TControl::WndProc(TMessage& m)
{
    const int x = m.Pos.X;
    const int y = m.Pos.Y;
    switch (m.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(m.Shift, x, y);
        break;
    case WM_LBUTTONDOWN:
        // A left press arms clicked_ only with csClickEvents; the matching release decides whether
        // Click fires.
        clicked_ = style_.Contains(csClickEvents);
        MouseDown(mbLeft, m.Shift, x, y);
        break;
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, m.Shift, x, y);
        break;
    case WM_MBUTTONDOWN:
        MouseDown(mbMiddle, m.Shift, x, y);
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        const TMouseButton button = m.Msg == WM_LBUTTONDBLCLK ? mbLeft : m.Msg == WM_RBUTTONDBLCLK ? mbRight : mbMiddle;
        if (!style_.Contains(csDoubleClicks)) {
            // A control without double clicks sees a second press.
            clicked_ = button == mbLeft && style_.Contains(csClickEvents);
            MouseDown(button, m.Shift, x, y);
            break;
        }
        // With csDoubleClicks, the press carries ssDouble and does not arm clicked_, so the
        // release after a double click fires no Click.
        MouseDown(button, m.Shift + TShiftState{ssDouble}, x, y);
        if (button == mbLeft)
            DblClick();
        break;
    }
    case WM_LBUTTONUP: {
        const bool click = clicked_;
        clicked_ = false;
        // Click fires only when the release is inside the client rectangle, and it fires before
        // MouseUp.
        if (click && x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight())
            Click();
        MouseUp(mbLeft, m.Shift, x, y);
        break;
    }
    case WM_RBUTTONUP:
        MouseUp(mbRight, m.Shift, x, y);
        break;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, m.Shift, x, y);
        break;
    case WM_MOUSEWHEEL: {
        // The weak reference detects a handler that freed the control before the turn is passed
        // upward.
        TWeak<TControl> self(this);
        bool handled = DoMouseWheel(m.Shift, m.WheelDelta, m.ScreenPos);
        // An unhandled turn goes up to the parent (a scroll box scrolls).
        if (!handled && self && parent_) {
            TMessage up = m;
            // The parent gets the position recomputed in its own client coordinates from
            // ScreenPos; its Result decides handled.
            up.Pos = parent_->ScreenToClient(m.ScreenPos);
            parent_->Dispatch(up);
            handled = up.Result != 0;
        }
        m.Result = handled ? 1 : 0;
        break;
    }
    case CM_MOUSEENTER:
        MouseEnter();
        break;
    case CM_MOUSELEAVE:
        MouseLeave();
        break;
    default:
        break;
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    return handled;
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept)
{
    // accept starts true only when a handler exists, and the handler may change it.
    accept = static_cast<bool>(OnDragOver);
    if (OnDragOver)
        OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y)
{
    if (OnDragDrop)
        OnDragDrop(this, source, x, y);
}

// ---- streaming

TComponent* TControl::GetParentComponent() const
{
    return parent_;
}

void TControl::SetParentComponent(TComponent* parent)
{
    // Only a windowed parent is adopted; any other component is ignored.
    if (auto* win = dynamic_cast<TWinControl*>(parent))
        SetParent(win);
}

}  // namespace lum
