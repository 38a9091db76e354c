/*
 * Shows a tree of model controls through Qt. A TFormHost is the top surface, and it is the form's
 * window when it has no parent. TControlSurface widgets paint the painted controls and hand mouse,
 * wheel, drag and tooltip events to the host's routing methods. Each visible scroll box gets a
 * TScrollBoxView, which wraps a nested surface in a QScrollArea. Deliver turns a screen point into
 * the target's client coordinates before it dispatches a TMessage. handling_ counts the handlers
 * on the stack, so RootDestroyed can put off deletion and set doomed_, and doomed_ then stops
 * further work. syncing_ keeps window geometry from echoing between the form and the widget.
 */
#include "framework/controls/ui/form_host.h"

#include "framework/controls/control_painter.h"
#include "framework/controls/ui/qt_events.h"
#include "framework/controls/virtual_keys.h"
#include "framework/graphics/painter_canvas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <functional>

namespace lum {

namespace {

// The message of a button event; 0 for a button we do not route.
uint32_t ButtonMessage(QEvent::Type type, Qt::MouseButton button)
{
    // Follows the WM_ message layout of three messages per button (down, up, double click): a
    // right-button release has column 1 and gives WM_LBUTTONDOWN + 3 + 1.
    const int column = button == Qt::LeftButton ? 0
        : button == Qt::RightButton             ? 1
        : button == Qt::MiddleButton            ? 2
                                                : -1;
    // Any other button (back, forward and so on) gives 0, and RouteMouse drops it.
    if (column < 0)
        return 0;
    const uint32_t base = WM_LBUTTONDOWN + 3 * static_cast<uint32_t>(column);
    switch (type) {
    case QEvent::MouseButtonPress: return base;
    case QEvent::MouseButtonRelease: return base + 1;
    case QEvent::MouseButtonDblClick: return base + 2;
    default: return 0;
    }
}

}  // namespace

// ---- TControlSurface

TControlSurface::TControlSurface(TFormHost* host, TWinControl* root, QWidget* parent)
    : QWidget(parent), host_(host), root_(root)
{
    // Mouse tracking delivers moves with no button held, which hover and the design cursor need.
    setMouseTracking(true);
    setAcceptDrops(true);
    // PaintSurface fills the whole area it is given, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPoint TControlSurface::Origin() const
{
    // A scroll box's surface holds the whole content: the root's client
    // (0, 0) is where the view shows it.
    TWinControl* root = root_.Get();
    // The host itself always has origin (0, 0); only a scroll box's nested surface is shifted by
    // the box's scroll offset.
    if (!root || static_cast<const QWidget*>(host_) == this)
        return {};
    return root->ScrollOffset();
}

TControl* TControlSurface::ControlAt(const QPoint& pos) const
{
    TWinControl* root = root_.Get();
    if (!root)
        return nullptr;
    const TPoint o = Origin();
    // Surface pixels are turned into the root's client coordinates before the hit test.
    return root->FindDeepestControl({pos.x() - o.X, pos.y() - o.Y});
}

bool TControlSurface::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The deepest control under the mouse that shows a hint, else its
    // nearest parent that does.
    auto* help = static_cast<QHelpEvent*>(event);
    QString hint;
    // Walks from the hit control up through its parents, stopping at the first one that shows a
    // non-empty hint.
    for (const TControl* c = ControlAt(help->pos()); c; c = c->Parent())
        if (c->ShowHint() && !c->Hint().isEmpty()) {
            hint = c->Hint();
            break;
        }
    if (hint.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), hint, this);
    }
    // The event counts as handled either way; with no hint, any tooltip still shown is hidden.
    return true;
}

void TControlSurface::paintEvent(QPaintEvent* event) { host_->PaintSurface(this, event->rect()); }

void TControlSurface::mousePressEvent(QMouseEvent* event)
{
    host_->RouteMouse(this, event, ButtonMessage(event->type(), event->button()));
}

void TControlSurface::mouseMoveEvent(QMouseEvent* event) { host_->RouteMouse(this, event, WM_MOUSEMOVE); }

void TControlSurface::mouseReleaseEvent(QMouseEvent* event)
{
    host_->RouteMouse(this, event, ButtonMessage(event->type(), event->button()));
}

void TControlSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    host_->RouteMouse(this, event, ButtonMessage(event->type(), event->button()));
}

void TControlSurface::wheelEvent(QWheelEvent* event) { host_->RouteWheel(this, event); }

// Leaving the surface clears the hover, unless a captured gesture is under way (see MouseLeft).
void TControlSurface::leaveEvent(QEvent*) { host_->MouseLeft(); }

void TControlSurface::dragEnterEvent(QDragEnterEvent* event) { host_->RouteDrag(this, event, false); }

void TControlSurface::dragMoveEvent(QDragMoveEvent* event) { host_->RouteDrag(this, event, false); }

// A drag that leaves sends the last target a dsDragLeave with no source.
void TControlSurface::dragLeaveEvent(QDragLeaveEvent*) { host_->EndDrag(); }

void TControlSurface::dropEvent(QDropEvent* event) { host_->RouteDrag(this, event, true); }

// ---- TScrollBoxView

TScrollBoxView::TScrollBoxView(TFormHost* host, TScrollBox* box, QWidget* parent)
    : QScrollArea(parent), box_(box), surface_(new TControlSurface(host, box, nullptr))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // keys belong to the form
    // The scroll area does not size the surface; Sync does, from the box's scroll ranges.
    setWidgetResizable(false);
    setWidget(surface_);
    // When the user scrolls, the new position is written into the model's scroll bar of the same
    // kind.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { ScrolledTo(sbHorizontal, v); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { ScrolledTo(sbVertical, v); });
}

void TScrollBoxView::Sync()
{
    TScrollBox* box = Box();
    if (!box)
        return;
    // While the flag is set, the setValue calls below do not feed back into the model through
    // ScrolledTo.
    syncing_ = true;
    TControlScrollBar* h = box->HorzScrollBar();
    TControlScrollBar* v = box->VertScrollBar();
    // A hidden model scroll bar turns the Qt bar off; a visible one shows only when needed.
    setHorizontalScrollBarPolicy(h->Visible() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v->Visible() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The surface covers the larger of the scroll range and the viewport: a range of 300 in a
    // 500-wide viewport gives a 500-wide surface.
    surface_->resize(std::max(h->Range(), viewport()->width()), std::max(v->Range(), viewport()->height()));
    horizontalScrollBar()->setSingleStep(h->Increment());
    verticalScrollBar()->setSingleStep(v->Increment());
    horizontalScrollBar()->setValue(h->Position());
    verticalScrollBar()->setValue(v->Position());
    syncing_ = false;
    surface_->update();
}

void TScrollBoxView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    Sync();  // the surface covers at least the viewport
}

void TScrollBoxView::ScrolledTo(TScrollBarKind kind, int value)
{
    TScrollBox* box = Box();
    // Value changes made by Sync itself, or made after the box is gone, are ignored.
    if (syncing_ || !box)
        return;
    Guarded("Scrolling",
            [&] { (kind == sbHorizontal ? box->HorzScrollBar() : box->VertScrollBar())->SetPosition(value); });
}

// ---- TFormHost

TFormHost::TFormHost(TWinControl* root, QWidget* parent)
    : TControlSurface(this, root, parent), peers_(new TPeerLayer(this))
{
    // A host without a root is refused before anything is registered.
    if (!root)
        throw EInvalidOperation(QStringLiteral("A host needs a control to show"));
    // The root learns its host before the first window and view sync, which ask it for its form
    // and scroll boxes.
    root->SetHost(this);
    setFocusPolicy(Qt::StrongFocus);
    SyncWindow();
    SyncViews();
}

TFormHost::~TFormHost()
{
    // The root is detached only if it still points at this host and not at a newer one.
    if (TWinControl* root = root_.Get(); root && root->RootHost() == this)
        root->SetHost(nullptr);
    // Before the widgets go: their events must not reach a half-gone host.
    delete peers_;
    peers_ = nullptr;
}

TFormHost* TFormHost::For(TWinControl* root)
{
    if (!root)
        return nullptr;
    // One host per root: an existing TFormHost is reused rather than a second one being made.
    if (auto* host = dynamic_cast<TFormHost*>(root->RootHost()))
        return host;
    return new TFormHost(root);
}

bool TFormHost::event(QEvent* event)
{
    // A deferred delete destroys the host inside this call, so handling_ must not be touched
    // afterwards.
    if (event->type() == QEvent::DeferredDelete)
        return TControlSurface::event(event);  // nothing of us is left afterwards
    ++handling_;
    const bool result = TControlSurface::event(event);
    --handling_;
    return result;
}

void TFormHost::RootDestroyed()
{
    // Peers and every weak reference are dropped first, so nothing below reaches the freed
    // controls.
    peers_->Clear();
    root_.Reset();
    hover_.Reset();
    capture_.Reset();
    dragTarget_.Reset();
    // Deleting now would free the host under a handler that still uses it; doomed_ makes every
    // later entry point return early until deleteLater runs.
    if (handling_ > 0) {
        // Freed from inside one of our own handlers: go once it returns.
        doomed_ = true;
        hide();
        deleteLater();
    } else {
        delete this;
    }
}

// ---- views of scroll boxes

TScrollBoxView* TFormHost::ViewOf(const TWinControl* box) const
{
    const auto it = views_.find(box);
    // A stale entry, whose view has gone or now shows another box, counts as no view.
    if (it == views_.end() || !it->second || it->second->Box() != box)
        return nullptr;
    return it->second.data();
}

TControlSurface* TFormHost::SurfaceOf(const TControl* control) const
{
    // The search starts at the parent, because a scroll box itself sits on its parent's surface,
    // not on its own view; the nearest ancestor with a view wins, else the host.
    for (const TWinControl* p = control ? control->Parent() : nullptr; p; p = p->Parent())
        if (TScrollBoxView* view = ViewOf(p))
            return view->Surface();
    return const_cast<TFormHost*>(this);
}

QRect TFormHost::AreaOf(const TControl* control, const TControlSurface* surface) const
{
    TWinControl* root = surface->RootControl();
    // A control outside this surface's root has no area here, and callers treat the empty rect as
    // nothing to do.
    if (!root || !root->ContainsControl(control))
        return {};
    const TPoint p = control->ClientToParent({0, 0}, root);
    const TPoint o = surface->Origin();
    // The control's client origin is taken into root coordinates, then shifted by the surface
    // origin to give surface pixels.
    return QRect(p.X + o.X, p.Y + o.Y, control->Width(), control->Height());
}

TPoint TFormHost::RootScreenOrigin() const
{
    const QPoint p = mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

void TFormHost::SyncViews()
{
    // Clearing the pending flag here lets a direct call also serve a sync queued under an update
    // lock.
    syncPending_ = false;
    ++syncCount_;
    TWinControl* root = root_.Get();
    std::vector<TScrollBox*> boxes;
    // Walks depth-first, each parent before its children, and skips hidden controls together with
    // their whole subtrees.
    std::function<void(TWinControl*)> walk = [&](TWinControl* container) {
        for (TControl* c : container->ControlList()) {
            if (!c->Visible())
                continue;
            if (auto* box = dynamic_cast<TScrollBox*>(c))
                boxes.push_back(box);
            if (auto* w = dynamic_cast<TWinControl*>(c))
                walk(w);
        }
    };
    // Once doomed, no boxes are collected, so every existing view falls into the leftovers and is
    // removed.
    if (root && !doomed_)
        walk(root);

    std::map<const TWinControl*, QPointer<TScrollBoxView>> kept;
    for (TScrollBox* box : boxes) {
        // Parents come before their children, so the surface a box sits
        // on already exists.
        QWidget* parent = SurfaceOf(box);
        TScrollBoxView* view = ViewOf(box);
        // A box that has moved to another surface gets a new view, because the old one has the
        // wrong parent widget.
        if (view && view->parentWidget() != parent) {
            view->hide();
            view->deleteLater();
            view = nullptr;
        }
        if (!view) {
            view = new TScrollBoxView(this, box, parent);
            view->show();
        }
        kept[box] = view;
        // Taking the box out of views_ leaves only the views of boxes no longer shown there, for
        // the loop below.
        views_.erase(box);
        view->setGeometry(AreaOf(box, static_cast<TControlSurface*>(parent)));
        view->Sync();
    }
    for (auto& [box, view] : views_) {
        if (view) {
            // Possibly under the mouse right now: it goes when the event is done.
            view->hide();
            view->deleteLater();
        }
    }
    views_ = std::move(kept);
    // The peers are synced after the views exist, so each peer's widget can be placed on its
    // view's surface.
    if (!doomed_)
        peers_->Sync();
}

void TFormHost::TreeChanged()
{
    // syncing_ is raised while window geometry is written in either direction; tree changes
    // reported during that are not acted on.
    if (syncing_)
        return;
    // Under the update lock a batch of changes (a move of the whole
    // selection) is brought in line once, when the lock goes.
    if (updateLock_ > 0)
        syncPending_ = true;
    else
        SyncViews();
}

void TFormHost::SyncIfPending()
{
    if (syncPending_)
        SyncViews();
}

void TFormHost::ScrollChanged(TWinControl* scrollBox)
{
    if (TScrollBoxView* view = ViewOf(scrollBox))
        view->Sync();
}

TControlPeer* TFormHost::PeerOf(const TControl* control) const { return peers_->PeerOf(control); }

void TFormHost::ControlChanged(TControl* control)
{
    if (doomed_)
        return;
    peers_->ControlChanged(control);
    // A hidden control has nothing on screen to repaint; its peer has still been told of the
    // change.
    if (control->Showing())
        InvalidateControl(control);
}

// ---- painting

void TFormHost::InvalidateControl(TControl* control)
{
    // EndUpdate repaints everything when the lock ends, so single invalidations are skipped.
    if (updateLock_ > 0 || doomed_)
        return;  // everything is painted when the lock goes
    // A control with a widget of its own is repainted by Qt, not through the surface.
    if (TControlPeer* peer = PeerOf(control); peer && peer->Widget()) {
        peer->Widget()->update();  // a widget of its own paints itself
        return;
    }
    TControlSurface* surface = SurfaceOf(control);
    const QRect area = AreaOf(control, surface);
    if (!area.isEmpty())
        surface->update(area);
}

void TFormHost::RepaintControl(TControl* control)
{
    if (updateLock_ > 0 || doomed_)
        return;
    TControlSurface* surface = SurfaceOf(control);
    const QRect area = AreaOf(control, surface);
    if (!area.isEmpty())
        surface->repaint(area);
}

void TFormHost::BeginUpdate()
{
    // Only the first of nested locks turns updates off; EndUpdate turns them back on at the last.
    if (++updateLock_ == 1)
        setUpdatesEnabled(false);
}

void TFormHost::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the counter never goes below 0.
    if (updateLock_ == 0)
        return;
    if (--updateLock_ == 0) {
        // A sync queued under the lock runs before painting is back on, and then the host and each
        // view's surface are repainted whole.
        SyncIfPending();
        setUpdatesEnabled(true);
        update();
        for (auto& [box, view] : views_)
            if (view)
                view->Surface()->update();
    }
}

void TFormHost::PaintSurface(TControlSurface* surface, const QRect& rect)
{
    TWinControl* root = surface->RootControl();
    // Nothing paints under the update lock or once the root has gone.
    if (updateLock_ > 0 || !root)
        return;
    Guarded("Painting", [&] {
        TScreenCanvas canvas(surface);
        TPaintTreeOptions options;
        options.origin = surface->Origin();
        options.clip = TRect::FromQRect(rect);
        // A scroll box with a view of its own is painted by that view's surface, so the outer
        // surface skips it; a surface's own root is never skipped.
        options.skipChildren = [this, root](const TWinControl* w) { return w != root && ViewOf(w); };
        PaintControlTree(canvas, root, options);
        // The overlay comes last, over every control.
        if (TDesignHook* hook = root->DesignHook()) {
            QPainter* painter = canvas.Painter();
            painter->save();
            // Both the painter and the canvas state are saved, so the overlay's translation and
            // cleared clip do not outlast it.
            canvas.SaveDC();
            painter->translate(options.origin.X, options.origin.Y);
            // With the clip cleared, the overlay can draw anywhere on the surface, not just inside
            // the invalid rect.
            canvas.SetClipRect(std::nullopt);
            hook->PaintOverlay(canvas, root);
            canvas.RestoreDC();
            painter->restore();
        }
        canvas.End();
    });
}

// ---- input

void TFormHost::Deliver(TControl* target, TMessage& m)
{
    TControlSurface* surface = SurfaceOf(target);
    TWinControl* root = surface->RootControl();
    if (!root)
        return;
    // The message's screen point becomes surface pixels, then root coordinates (minus the origin),
    // and then the target's client coordinates through ParentToClient.
    const QPoint local = surface->mapFromGlobal(QPoint(m.ScreenPos.X, m.ScreenPos.Y));
    const TPoint o = surface->Origin();
    m.Pos = target == root ? TPoint{local.x() - o.X, local.y() - o.Y}
                           : target->ParentToClient({local.x() - o.X, local.y() - o.Y}, root);
    target->Dispatch(m);
}

void TFormHost::SetHover(TControl* control)
{
    TControl* old = hover_.Get();
    if (old == control)
        return;
    // The new hover is stored before any message is sent, so a handler that asks for the hover
    // already sees the new control.
    hover_ = control;
    if (old)
        old->Perform(CM_MOUSELEAVE);
    // The leave handler may change the hover again or free the control; the enter message goes
    // only if the hover is still the control asked for.
    if (TControl* now = hover_.Get(); now && now == control)
        now->Perform(CM_MOUSEENTER);
}

void TFormHost::UpdateDesignCursor(TControlSurface* surface, const QPoint& pos)
{
    // A designer shows its own cursors (over grab handles); elsewhere the
    // surface keeps the plain arrow.
    TWinControl* root = surface->RootControl();
    TDesignHook* hook = root ? root->DesignHook() : nullptr;
    const TPoint o = surface->Origin();
    const TCursor cursor = hook ? hook->CursorAt(root, {pos.x() - o.X, pos.y() - o.Y}) : crDefault;
    if (cursor == crDefault)
        surface->unsetCursor();
    else
        surface->setCursor(QtCursorShape(cursor));
}

void TFormHost::MouseLeft()
{
    // While a captured gesture lasts, leaving the surface keeps the hover where it is.
    if (captured_ && capture_.Get())
        return;  // the pressed control keeps the mouse until the release
    Guarded("Mouse", [&] { SetHover(nullptr); });
}

void TFormHost::RouteMouse(TControlSurface* surface, QMouseEvent* event, uint32_t msg)
{
    // A button that ButtonMessage does not route, or a doomed host, gets nothing.
    if (msg == 0 || doomed_)
        return;
    ++handling_;
    Guarded("Mouse", [&] {
        const QPoint global = event->globalPosition().toPoint();
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        TControl* hit = surface->ControlAt(event->position().toPoint());
        // What a windowed control's widget left unused comes up here; the
        // control had it already.
        if (!pressed_ && hit && peers_->TakesInput(hit))
            return;
        if (press && !pressed_) {
            // The keys held at the press hold for the whole gesture.
            pressed_ = true;
            // The modifier keys held at the press are latched and replace the live keys in every
            // message until the gesture ends.
            latched_ = KeysOf(event->modifiers());
            // Only a control whose style has csCaptureMouse captures the mouse; any other press
            // leaves later messages going to whatever control is under the mouse.
            capture_ = hit && hit->ControlStyle().Contains(csCaptureMouse) ? hit : nullptr;
            captured_ = capture_.Get() != nullptr;
        }
        TMessage m;
        m.Msg = msg;
        m.ScreenPos = {global.x(), global.y()};
        // Shift holds the latched keys during a gesture, else the live keys, plus the mouse
        // buttons down right now.
        m.Shift = (pressed_ ? latched_ : KeysOf(event->modifiers())) + ButtonsOf(event->buttons());
        TControl* target = hit;
        if (captured_) {
            target = capture_.Get();  // nullptr: the captured control is gone; nobody gets the rest
        } else if (!pressed_ && msg == WM_MOUSEMOVE) {
            // SetHover's leave and enter handlers may free the hit control, so the weak reference
            // decides whether it is still a target.
            TWeak<TControl> weakHit(hit);
            SetHover(hit);
            target = weakHit.Get();
        }
        if (target)
            Deliver(target, m);
        if (msg == WM_MOUSEMOVE && !doomed_)
            UpdateDesignCursor(surface, event->position().toPoint());
        // The gesture ends only when the last button is up: releasing one of two held buttons
        // keeps the capture and the latched keys.
        if (release && event->buttons() == Qt::NoButton) {
            pressed_ = false;
            captured_ = false;
            capture_.Reset();
            if (!doomed_)
                SetHover(surface->ControlAt(surface->mapFromGlobal(global)));
        }
    });
    --handling_;
}

void TFormHost::SetCaptureControl(TControl* control)
{
    TWinControl* root = root_.Get();
    // Setting nullptr always releases the capture; a control outside this host's root is refused.
    if (control && (!root || !root->ContainsControl(control)))
        return;  // only a control this host shows can take its mouse
    capture_ = control;
    captured_ = control != nullptr;
}

void TFormHost::RouteWheel(TControlSurface* surface, QWheelEvent* event)
{
    // Ignored unless a control handles it, so Qt passes the event on to the parent, where an
    // enclosing scroll area can scroll.
    event->ignore();
    if (doomed_)
        return;
    ++handling_;
    Guarded("Wheel", [&] {
        TControl* hit = surface->ControlAt(event->position().toPoint());
        if (!hit)
            return;
        const QPoint global = event->globalPosition().toPoint();
        TMessage m;
        m.Msg = WM_MOUSEWHEEL;
        m.ScreenPos = {global.x(), global.y()};
        m.Shift = KeysOf(event->modifiers()) + ButtonsOf(event->buttons());
        // Only the vertical turn is passed on, in Qt's angle units of 120 per standard notch.
        m.WheelDelta = event->angleDelta().y();
        Deliver(hit, m);
        // Unhandled turns scroll the view around the surface.
        if (m.Result != 0)
            event->accept();
    });
    --handling_;
}

void TFormHost::RouteDrag(TControlSurface* surface, QDropEvent* event, bool drop)
{
    // Only drags that carry TDragSourceData come from the framework; any other drag is refused.
    const auto* dragData = qobject_cast<const TDragSourceData*>(event->mimeData());
    if (!dragData || doomed_) {
        event->ignore();
        return;
    }
    ++handling_;
    bool accept = false;
    Guarded("Dragging", [&] {
        TObject* source = dragData->Source();
        TControl* hit = surface->ControlAt(event->position().toPoint());
        TControl* old = dragTarget_.Get();
        TDragState state = dsDragMove;
        // When the target changes, the old target gets a dsDragLeave and the new one sees
        // dsDragEnter instead of dsDragMove.
        if (old != hit) {
            if (old) {
                bool ignored = false;
                old->DragOver(source, 0, 0, dsDragLeave, ignored);
            }
            dragTarget_ = hit;
            state = dsDragEnter;
        }
        // Over no control, the target is cleared and the event is ignored.
        if (!hit)
            return;
        const TPoint o = surface->Origin();
        const QPoint pos = event->position().toPoint();
        TWinControl* root = surface->RootControl();
        const TPoint p = hit == root ? TPoint{pos.x() - o.X, pos.y() - o.Y}
                                     : hit->ParentToClient({pos.x() - o.X, pos.y() - o.Y}, root);
        if (drop) {
            // The target is cleared before DragDrop, so a dragLeave after the drop does not send a
            // leave to the control that took it.
            dragTarget_.Reset();
            hit->DragDrop(source, p.X, p.Y);
            accept = true;
        } else {
            // DragOver sets accept, which decides whether Qt shows the proposed action.
            hit->DragOver(source, p.X, p.Y, state, accept);
        }
    });
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
    --handling_;
}

void TFormHost::EndDrag()
{
    TControl* old = dragTarget_.Get();
    dragTarget_.Reset();
    if (old)
        Guarded("Dragging", [&] {
            bool ignored = false;
            old->DragOver(nullptr, 0, 0, dsDragLeave, ignored);
        });
}

bool TFormHost::KeyFromPeer() const
{
    const QWidget* focus = QApplication::focusWidget();
    // When a child widget (a peer) has the focus, that peer handles its own keys, and what it
    // passes up to the host is not handled again.
    return focus && focus != this && isAncestorOf(focus);
}

void TFormHost::keyPressEvent(QKeyEvent* event)
{
    TWinControl* root = root_.Get();
    if (!root || doomed_ || KeyFromPeer())
        return;
    ++handling_;
    TWinControl* target = peers_->CurrentControl();
    // A current control without a widget gets the key; otherwise the root does.
    peers_->KeyPress(target && !peers_->PeerOf(target) ? target : root, event);
    --handling_;
}

void TFormHost::keyReleaseEvent(QKeyEvent* event)
{
    TWinControl* root = root_.Get();
    if (!root || doomed_ || KeyFromPeer())
        return;
    ++handling_;
    TWinControl* target = peers_->CurrentControl();
    peers_->KeyRelease(target && !peers_->PeerOf(target) ? target : root, event);
    --handling_;
}

void TFormHost::focusInEvent(QFocusEvent* event)
{
    TControlSurface::focusInEvent(event);
    if (!doomed_)
        peers_->HostFocusedBy(event->reason());
}

// ---- the window of a form

void TFormHost::SyncWindow()
{
    TWinControl* root = root_.Get();
    // Setting the geometry below raises moveEvent and resizeEvent; syncing_ keeps them from
    // writing the values back into the form.
    if (!root || syncing_ || doomed_)
        return;
    syncing_ = true;
    // Only a host that is a top-level window takes the form's caption, stay-on-top flag, geometry
    // and visibility.
    if (TCustomForm* form = Form(); form && isWindow()) {
        setWindowTitle(form->WindowCaption());
        const bool onTop = form->FormStyle() == fsStayOnTop;
        if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
            setWindowFlag(Qt::WindowStaysOnTopHint, onTop);  // hides the window; shown again below
        const QRect wanted(form->Left(), form->Top(), form->Width(), form->Height());
        if (geometry() != wanted)
            setGeometry(wanted);
        if (form->Visible() != isVisible())
            setVisible(form->Visible());
    } else {
        // An embedded host only takes the root's size; its position belongs to its parent widget.
        resize(root->Width(), root->Height());
    }
    syncing_ = false;
}

void TFormHost::RaiseWindow()
{
    // A window that is already active is left alone.
    if (isWindow() && !isActiveWindow()) {
        raise();
        activateWindow();
    }
}

void TFormHost::FocusWindow()
{
    RaiseWindow();
    // The window is raised first, and then the form's current control gets the focus again.
    peers_->FocusControl(peers_->CurrentControl());
}

void TFormHost::FocusControl(TWinControl* control)
{
    RaiseWindow();
    SyncIfPending();  // the control's widget may still be due
    peers_->FocusControl(control);
}

void TFormHost::ActiveControlChanged()
{
    if (!doomed_)
        peers_->ActiveControlChanged();
}

int TFormHost::ExecModal()
{
    TCustomForm* form = Form();
    if (!form)
        return mrCancel;
    // The host may be deleted while the loop runs; the QPointer is checked before any member is
    // touched afterwards.
    QPointer<TFormHost> self(this);
    // handling_ stays raised for the whole loop, so a RootDestroyed during it defers the deletion
    // instead of freeing the host under this call.
    ++handling_;
    setWindowModality(Qt::ApplicationModal);
    form->SetVisible(true);
    FocusWindow();
    QEventLoop loop;
    QTimer poll;
    // Every 10 ms the loop checks for an end: the form is gone, hidden, or has a ModalResult other
    // than mrNone.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        TCustomForm* f = self ? self->Form() : nullptr;
        if (!f || !f->Visible() || f->ModalResult() != mrNone)
            loop.quit();
    });
    poll.start();
    loop.exec();
    // If the host has already been deleted, the call returns mrCancel without touching any member.
    if (!self)
        return mrCancel;
    // Hidden while still modal: Qt lets go of a modal window only as it hides.
    if (TCustomForm* f = Form(); f && !doomed_)
        Guarded("Closing", [&] { f->SetVisible(false); });
    hide();
    setWindowModality(Qt::NonModal);
    --handling_;
    // A doomed host has deleteLater queued already and reports mrCancel.
    if (doomed_)
        return mrCancel;
    form = Form();
    // A modal loop that ends without a result, for example because the form was hidden, reports
    // mrCancel.
    return form && form->ModalResult() != mrNone ? form->ModalResult() : mrCancel;
}

void TFormHost::closeEvent(QCloseEvent* event)
{
    TCustomForm* form = Form();
    if (!form || doomed_) {
        event->accept();
        return;
    }
    // The form decides: it may refuse, hide or free itself.
    event->ignore();
    Guarded("Closing", [&] { form->Close(); });
}

void TFormHost::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        if (TCustomForm* form = Form(); form && !doomed_)
            Guarded("Activation", [&] { form->SetActive(isActiveWindow()); });
    TControlSurface::changeEvent(event);
}

void TFormHost::moveEvent(QMoveEvent* event)
{
    TControlSurface::moveEvent(event);
    if (TCustomForm* form = Form(); form && isWindow() && !syncing_ && !doomed_) {
        syncing_ = true;
        // The window's new position goes into the form, with syncing_ raised so SyncWindow does
        // not push it back.
        Guarded("Moving", [&] { form->SetBounds(x(), y(), form->Width(), form->Height()); });
        syncing_ = false;
    }
}

void TFormHost::resizeEvent(QResizeEvent* event)
{
    TControlSurface::resizeEvent(event);
    if (TCustomForm* form = Form(); form && isWindow() && !syncing_ && !doomed_) {
        syncing_ = true;
        Guarded("Resizing", [&] { form->SetBounds(form->Left(), form->Top(), width(), height()); });
        syncing_ = false;
        // After a resize the scroll views are placed and sized again to match the new layout.
        SyncViews();
    }
}

void InstallFormHosts()
{
    // Each form gets a new TFormHost of its own, made with no parent, so it is a top-level window.
    SetFormHostFactory([](TCustomForm* form) -> IControlHost* { return new TFormHost(form); });
}

}  // namespace lum
