/*
 * Keeps Qt widgets (peers) in step with the framework's control tree under a form host, and
 * carries focus, keys and mouse presses between the two sides. Sync walks the visible windowed
 * controls, creates or reuses a peer for each control that has a peer class, places and clips its
 * widget, drops peers it did not reach, and restacks each surface's widgets in the model's order.
 * An event filter on every peer widget and its children turns Qt key, focus and button events into
 * framework messages dispatched to the control. Focus goes the other way through FocusControl,
 * where the fromQt_ flag keeps the two sides from calling each other in a loop and reason_ carries
 * the Tab direction to Qt.
 */
#include "framework/controls/ui/peer_layer.h"

#include "framework/controls/form.h"
#include "framework/controls/ui/form_host.h"
#include "framework/controls/ui/qt_events.h"
#include "framework/controls/ui/standard_peers.h"
#include "framework/controls/virtual_keys.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <unordered_set>

namespace lum {

TPeerLayer::TPeerLayer(TFormHost* host) : QObject(host), host_(host)
{
    RegisterStandardPeers();
    // Tracks whether the application's focus widget is the host or lies inside it, updated on
    // every focus change, so HostFocusedBy and ActiveControlChanged can tell focus arriving from
    // outside.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusInside_ = now && (now == host_ || host_->isAncestorOf(now)); });
}

TPeerLayer::~TPeerLayer() = default;

// ---- peers and the tree

TControlPeer* TPeerLayer::PeerOf(const TControl* control) const
{
    // A control with no entry, or an entry whose pointer is null, yields nullptr.
    const auto it = peers_.find(control);
    return it == peers_.end() ? nullptr : it->second.data();
}

bool TPeerLayer::TakesInput(const TControl* control) const
{
    const TControlPeer* peer = PeerOf(control);
    // Input goes only to a peer whose widget is shown, and never while the control is being
    // designed.
    return peer && peer->Widget() && peer->Widget()->isVisible() && !control->IsDesigning();
}

TControlPeer* TPeerLayer::PeerFor(QObject* watched) const
{
    // Climbs from the watched object through its parents to the first one with a peer as direct
    // child, so events of nested child widgets find their peer; the climb stops at the host.
    for (QObject* o = watched; o; o = o->parent()) {
        if (auto* peer = o->findChild<TControlPeer*>(QString(), Qt::FindDirectChildrenOnly))
            return peer;
        if (o == host_)
            break;
    }
    return nullptr;
}

void TPeerLayer::Watch(TControlPeer* peer)
{
    QWidget* w = peer->Widget();
    // Covers the widget and its current children; widgets made later are added through
    // onWidgetsChanged.
    w->installEventFilter(this);
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TPeerLayer::Drop(TControlPeer* peer)
{
    if (!peer)
        return;
    // Callers remove the map entry themselves; hiding first makes the widget vanish at once
    // although deletion waits.
    if (QWidget* w = peer->Widget()) {
        // Possibly in the middle of its own signal: it goes afterwards.
        w->hide();
        w->deleteLater();
    }
}

void TPeerLayer::Clear()
{
    for (auto& [control, peer] : peers_)
        Drop(peer.data());
    peers_.clear();
    stacked_.clear();
}

void TPeerLayer::Sync()
{
    TWinControl* root = host_->RootControl();
    if (!root) {
        Clear();
        return;
    }
    // Collects the controls reached and, for each surface, its widgets in walk order.
    TSyncPass pass;
    Walk(root, pass);
    // Peers not reached belong to controls that went or are hidden.
    for (auto it = peers_.begin(); it != peers_.end();) {
        // Entries with a null pointer are dropped as well as unreached ones.
        if (!it->second || !pass.reached.count(it->first)) {
            Drop(it->second.data());
            it = peers_.erase(it);
        } else {
            ++it;
        }
    }
    // Stack each surface's widgets in the model's order (scroll views too).
    for (auto& [surface, widgets] : pass.stacks) {
        // Raising is skipped when the order matches the last pass; otherwise each widget is raised
        // in turn, so the last one ends on top: for [A, B] against a previous [A], A is raised,
        // then B above it.
        auto& last = stacked_[surface];
        bool same = last.size() == widgets.size();
        for (size_t i = 0; same && i < widgets.size(); ++i)
            same = last[i].data() == widgets[i];
        if (same)
            continue;
        for (QWidget* w : widgets)
            w->raise();
        last.assign(widgets.begin(), widgets.end());
    }
}

void TPeerLayer::Walk(TWinControl* container, TSyncPass& pass)
{
    for (TControl* c : container->ControlList()) {
        auto* win = dynamic_cast<TWinControl*>(c);
        // A hidden control is skipped before the recursion, so its whole subtree gets no peers and
        // their old peers are dropped in Sync.
        if (!win || !c->Visible())
            continue;
        if (HasPeerClass(win))
            PlacePeer(win, pass);
        // A scroll box view joins its parent widget's stack at this point in the walk.
        if (TScrollBoxView* view = host_->ViewOf(win))
            pass.stacks[view->parentWidget()].push_back(view);
        Walk(win, pass);
    }
}

void TPeerLayer::PlacePeer(TWinControl* control, TSyncPass& pass)
{
    TControlSurface* surface = host_->SurfaceOf(control);
    TControlPeer* peer = PeerOf(control);
    if (peer && peer->Widget() && peer->Widget()->parentWidget() != surface) {
        Drop(peer);  // its control moved to another scroll box
        peer = nullptr;
    }
    // CreatePeer may give nothing; then the control is not marked reached and nothing is stacked
    // for it.
    if (!peer || !peer->Widget()) {
        peer = CreatePeer(control, surface);
        if (!peer)
            return;
        peers_[control] = peer;
        // The callback holds a weak pointer, so it does nothing once the peer is gone; it
        // re-installs the filter when the peer's widgets change.
        QPointer<TControlPeer> weak(peer);
        peer->onWidgetsChanged = [this, weak] {
            if (weak)
                Watch(weak.data());
        };
        // A new peer gets a full Sync; an existing one only the common part here, its full Sync
        // coming through ControlChanged.
        peer->Sync();
        Watch(peer);
    } else {
        peer->SyncCommon();
    }
    QWidget* w = peer->Widget();
    const QRect area = host_->AreaOf(control, surface);
    // Cut by every parent up to what the surface shows whole.
    QRect visible = area;
    TWinControl* top = surface->RootControl();
    for (TWinControl* p = control->Parent(); p && p != top; p = p->Parent())
        visible &= host_->AreaOf(p, surface);
    if (w->geometry() != area)
        w->setGeometry(area);
    // A fully clipped widget is hidden but still reached, so its peer survives.
    if (visible.isEmpty()) {
        w->hide();
    } else {
        // An empty region stands for no mask when the widget is shown whole.
        const QRegion mask = visible == area ? QRegion() : QRegion(visible.translated(-area.topLeft()));
        if (w->mask() != mask) {
            if (mask.isEmpty())
                w->clearMask();
            else
                w->setMask(mask);
        }
        if (!w->isVisible())
            w->show();
    }
    pass.stacks[surface].push_back(w);
    pass.reached.insert(control);
}

void TPeerLayer::ControlChanged(TControl* control)
{
    if (TControlPeer* peer = PeerOf(control))
        peer->Sync();
}

// ---- focus

TWinControl* TPeerLayer::CurrentControl() const
{
    TWinControl* root = host_->RootControl();
    // A form answers with its ActiveControl; otherwise the remembered control counts only while
    // still inside the root.
    if (auto* form = dynamic_cast<TCustomForm*>(root))
        return form->ActiveControl();
    TWinControl* c = focused_.Get();
    return c && root && root->ContainsControl(c) ? c : nullptr;
}

void TPeerLayer::FocusControl(TWinControl* control, Qt::FocusReason reason)
{
    // The focus change began in the event filter, which already set the framework side.
    if (fromQt_)
        return;  // Qt moved it there already
    focused_ = control;
    QWidget* target = host_;
    // Without a peer focus widget the host itself takes the focus.
    if (TControlPeer* peer = control ? PeerOf(control) : nullptr; peer && peer->FocusWidget())
        target = peer->FocusWidget();
    // During Tab the Tab or Backtab reason overrides the caller's.
    if (reason_ != Qt::OtherFocusReason)
        reason = reason_;
    if (!target->hasFocus())
        target->setFocus(reason);
}

void TPeerLayer::ActiveControlChanged()
{
    auto* form = dynamic_cast<TCustomForm*>(host_->RootControl());
    if (!form || fromQt_)
        return;
    // Only a form whose window holds the focus moves it; elsewhere the
    // widget is remembered for when the window comes back.
    TWinControl* active = form->ActiveControl();
    // With a peer focus widget the focus moves at once; otherwise only when the focus is inside
    // the host or the host's window is active.
    TControlPeer* peer = active ? PeerOf(active) : nullptr;
    if (peer && peer->FocusWidget())
        FocusControl(active);
    else if (focusInside_ || host_->isActiveWindow())
        FocusControl(active);
}

void TPeerLayer::HostFocusedBy(Qt::FocusReason reason)
{
    TWinControl* root = host_->RootControl();
    if (!root)
        return;
    const bool fromOutside = !focusInside_;
    if (Embedded() && fromOutside && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
        // Entered by Tab: the first (or last) control of the tree takes it.
        if (TWinControl* c = root->FindNextControl(nullptr, reason == Qt::TabFocusReason, true, false)) {
            // Deferred to a later event-loop turn; the weak capture skips a control destroyed
            // meanwhile, and reason_ is set around SetFocus so FocusControl hands the Tab reason
            // to Qt.
            QTimer::singleShot(0, this, [c = TWeak<TWinControl>(c), reason, this] {
                if (c && c->CanFocus()) {
                    reason_ = reason;
                    Guarded("Focus", [&] { c->SetFocus(); });
                    reason_ = Qt::OtherFocusReason;
                }
            });
        }
        return;
    }
    // A click on the form's background leaves the keys with the control
    // that has them.
    if (TWinControl* current = CurrentControl(); current && PeerOf(current))
        FocusControl(current, reason);
}

// The host counts as embedded when it is not a top-level window.
bool TPeerLayer::Embedded() const { return !host_->isWindow(); }

void TPeerLayer::LeaveHost(bool forward)
{
    auto inside = [this](QWidget* w) { return w == host_ || host_->isAncestorOf(w); };
    auto accepts = [this](QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == host_->window();
    };
    QWidget* w = host_;
    // Walks Qt's focus chain from the host to the first widget outside it that takes Tab focus in
    // the same window; it stops when the chain ends, returns to the host, or after the step cap.
    for (int guard = 0; guard < 100000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == host_)
            return;
        if (!inside(w) && accepts(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool TPeerLayer::Tab(TWinControl* current, bool forward)
{
    TWinControl* root = host_->RootControl();
    if (!root)
        return false;
    reason_ = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    struct Reset {
        Qt::FocusReason& r;
        ~Reset() { r = Qt::OtherFocusReason; }
    } reset{reason_};
    if (Embedded()) {
        // Inside a Qt window the walk ends at the last control and the
        // window's own order goes on from there.
        std::vector<TWinControl*> list;
        root->GetTabOrderList(list);
        const auto it = std::find(list.begin(), list.end(), current);
        const int count = static_cast<int>(list.size());
        // When current is not in the list the start sits just outside it: with three controls and
        // forward, i starts at -1 and the loop tries index 0 first.
        int i = it == list.end() ? (forward ? -1 : count) : static_cast<int>(it - list.begin());
        for (i += forward ? 1 : -1; i >= 0 && i < count; i += forward ? 1 : -1)
            if (TWinControl* c = list[i]; c->CanFocus() && c->TabStop() && !c->IsDesigning()) {
                c->SetFocus();
                return true;
            }
        // With no further control in the tree the focus leaves the host; the key counts as handled
        // either way.
        LeaveHost(forward);
        return true;
    }
    // Top-level hosts let DialogKey take Tab first, then move within the tree.
    if (root->DialogKey(VK_TAB, forward ? TShiftState{} : TShiftState{ssShift}))
        return true;
    root->SelectNext(current, forward, true);
    return true;
}

// ---- keys

bool TPeerLayer::KeyPress(TWinControl* target, QKeyEvent* event)
{
    TWinControl* root = host_->RootControl();
    if (!root || !target)
        return false;
    return Guarded(
        "Keys",
        [&]() -> bool {
            // Detects a target destroyed by its own handler.
            TWeak<TWinControl> weak(target);
            TMessage m;
            m.Msg = WM_KEYDOWN;
            m.Key = VirtualKeyFromQt(event->key(), event->modifiers() & Qt::KeypadModifier);
            m.Shift = KeysOf(event->modifiers());
            // Backtab arrives as its own key; adding Shift makes the Tab handling below go
            // backwards.
            if (event->key() == Qt::Key_Backtab)
                m.Shift.Include(ssShift);
            // A key without a virtual key of its own (a shifted symbol such as
            // ":" or "(") has no key-down; its character still goes on.
            const bool hasKey = m.Key != 0;
            if (hasKey) {
                target->Dispatch(m);
                // A handler clears Key to swallow the key; a destroyed target also ends here.
                if (!weak || m.Key == 0)
                    return true;
            }
            // Read after dispatch, so a handler that changed Key or Shift changes what follows.
            const uint16_t key = m.Key;
            const TShiftState shift = m.Shift;
            if (hasKey && !target->IsDesigning()) {
                if ((key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) && !target->WantsKey(key, shift) &&
                    !shift.Contains(ssAlt)) {
                    if (key == VK_TAB && !shift.Contains(ssCtrl))
                        return Tab(target == root ? CurrentControl() : target, !shift.Contains(ssShift));
                    // Ctrl+Tab reaches no handler and is swallowed.
                    if (key != VK_TAB)
                        root->DialogKey(key, shift);
                    return true;  // a control that does not want it never sees it
                }
                const int qtKey = event->key();
                // Alt with a letter or digit, without Ctrl, goes to DialogChar; if nothing takes
                // it, the text step below returns false because Alt is held.
                if (shift.Contains(ssAlt) && !shift.Contains(ssCtrl) &&
                    ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))) {
                    if (root->DialogChar(QChar(qtKey)))
                        return true;
                }
            }
            // The typed characters, which KeyPreview and the control may change
            // or swallow.
            const QString text = event->text();
            // Ctrl and Alt combinations leave their text to the Qt widget.
            if (text.isEmpty() || shift.Contains(ssCtrl) || shift.Contains(ssAlt))
                return false;
            QString typed;
            for (QChar c : text) {
                // Characters that are not printable pass on unchanged, without a character
                // message.
                if (!c.isPrint()) {
                    typed += c;
                    continue;
                }
                TMessage ch;
                ch.Msg = WM_CHAR;
                ch.Char = c;
                ch.Shift = shift;
                target->Dispatch(ch);
                if (!weak)
                    return true;
                // A handler may replace the character or null it to drop it.
                if (!ch.Char.isNull())
                    typed += ch.Char;
            }
            // Unchanged text returns false so the Qt widget handles the original event.
            if (typed == text)
                return false;
            if (typed.isEmpty())
                return true;
            // Changed characters reach the widget as a key of their own.
            if (TControlPeer* peer = PeerOf(target); peer && peer->FocusWidget()) {
                // Key code 0 with the new text: a typed "a" that a handler turned into "A" reaches
                // the widget as "A"; reinjecting_ makes the filter pass this event through
                // untouched.
                QKeyEvent replaced(event->type(), 0, event->modifiers(), typed, event->isAutoRepeat(), event->count());
                reinjecting_ = true;
                QApplication::sendEvent(peer->FocusWidget(), &replaced);
                reinjecting_ = false;
            }
            return true;
        },
        true);  // a key whose handler failed goes no further
}

bool TPeerLayer::KeyRelease(TWinControl* target, QKeyEvent* event)
{
    // Auto-repeated releases are ignored.
    if (!target || event->isAutoRepeat())
        return false;
    return Guarded(
        "Keys",
        [&] {
            TMessage m;
            m.Msg = WM_KEYUP;
            m.Key = VirtualKeyFromQt(event->key(), event->modifiers() & Qt::KeypadModifier);
            m.Shift = KeysOf(event->modifiers());
            target->Dispatch(m);
            // The release is swallowed only when a handler cleared Key.
            return m.Key == 0;
        },
        true);
}

// ---- the peers' input

bool TPeerLayer::ForwardMouse(TControlPeer* peer, QWidget* watched, QMouseEvent* event)
{
    // A mouse event a child widget left goes up to its parents: pass it on once.
    if (event == lastMouse_ && event->timestamp() == lastMouseTime_ && event->type() == lastMouseType_)
        return false;
    // Remembered so the same event seen again by a parent's filter is passed over.
    lastMouse_ = event;
    lastMouseTime_ = event->timestamp();
    lastMouseType_ = event->type();
    TWinControl* control = peer->Control();
    // Widgets marked with the lumOwnInput property keep their mouse input to themselves.
    if (!control || control->IsDesigning() || watched->property("lumOwnInput").toBool())
        return false;
    // Left is column 0, right 1, any other button 2; each column moves the message number by
    // three.
    const int column = event->button() == Qt::LeftButton ? 0 : event->button() == Qt::RightButton ? 1 : 2;
    uint32_t msg = 0;
    if (event->type() == QEvent::MouseButtonPress)
        msg = WM_LBUTTONDOWN + 3 * column;
    else if (event->type() == QEvent::MouseButtonRelease)
        msg = WM_LBUTTONUP + 3 * column;
    else if (event->type() == QEvent::MouseButtonDblClick)
        msg = WM_LBUTTONDBLCLK + 3 * column;
    // Moves and events without a button carry no message.
    if (msg == 0 || event->button() == Qt::NoButton)
        return false;
    Guarded("Mouse", [&] {
        // The position is mapped into the peer's top widget, whichever child got the event.
        const QPoint local = watched->mapTo(peer->Widget(), event->position().toPoint());
        const QPoint global = event->globalPosition().toPoint();
        TMessage m;
        m.Msg = msg;
        m.Pos = {local.x(), local.y()};
        m.ScreenPos = {global.x(), global.y()};
        // The shift state carries the buttons held as well as the modifier keys.
        m.Shift = KeysOf(event->modifiers()) + ButtonsOf(event->buttons());
        control->Dispatch(m);
    });
    return false;  // the widget still does its own work
}

bool TPeerLayer::eventFilter(QObject* watched, QEvent* event)
{
    // The replaced key sent by KeyPress passes through untouched.
    if (reinjecting_)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusIn &&
        type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    TControlPeer* peer = widget ? PeerFor(watched) : nullptr;
    TWinControl* control = peer ? peer->Control() : nullptr;
    if (!control)
        return false;
    switch (type) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Tab entering an embedded host from outside can land on a peer's widget directly;
        // HostFocusedBy then picks the first or last control instead.
        if (Embedded() && !focusInside_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            HostFocusedBy(reason);  // Backtab from after the host lands on a widget of ours
            return false;
        }
        focused_ = control;
        if (auto* form = dynamic_cast<TCustomForm*>(host_->RootControl()); form && form->ActiveControl() != control) {
            // fromQt_ makes FocusControl return early while the form takes the new active control.
            fromQt_ = true;
            Guarded("Focus", [&] { form->SetActiveControl(control); });
            fromQt_ = false;
        }
        // Looked up again because SetActiveControl may have changed the peers.
        if (TControlPeer* still = PeerOf(control))
            still->FocusedBy(reason);
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Handled once, where the key arrives first: the focus widget, or
        // the peer's widget when the key was sent to it directly.
        QWidget* focus = QApplication::focusWidget();
        QWidget* top = peer->Widget();
        const bool focusInPeer = focus && (focus == top || top->isAncestorOf(focus));
        // When the focus is inside the peer only the focus widget's copy is handled, otherwise
        // only the top widget's, so each key runs once.
        if (focusInPeer ? widget != focus : widget != top)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return type == QEvent::KeyPress ? KeyPress(control, key) : KeyRelease(control, key);
    }
    default: return ForwardMouse(peer, widget, static_cast<QMouseEvent*>(event));
    }
}

}  // namespace lum
