// The peers of one form host: made, placed at their controls' client
// bounds (scroll offset applied), clipped by the parents, stacked in the
// model's z-order, shown, hidden and freed as the tree changes. It also
// carries the keyboard between Qt and the model: the focus (Qt focus moves
// set the form's ActiveControl; the model's focus moves focus a widget),
// keys (KeyPreview first, then the control, then Tab, Enter, Escape and
// Alt+accelerators for the form), and the mouse on a peer for the
// control's own handlers.
#pragma once

#include "framework/controls/ui/control_peer.h"

#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lum {

class TFormHost;

class TPeerLayer : public QObject {
    Q_OBJECT
public:
    explicit TPeerLayer(TFormHost* host);
    ~TPeerLayer() override;

    // Brings the peers in line with the tree.
    void Sync();
    // A control's state changed in the model: its peer shows it.
    void ControlChanged(TControl* control);
    TControlPeer* PeerOf(const TControl* control) const;
    // Whether a control gets its input through its widget (not in design
    // state); the host leaves such input alone.
    bool TakesInput(const TControl* control) const;
    // The root's focused control (a form's ActiveControl, else the control
    // of the widget that had the focus last).
    TWinControl* CurrentControl() const;

    // Keyboard focus to what shows control (nullptr: the host itself).
    void FocusControl(TWinControl* control, Qt::FocusReason reason = Qt::OtherFocusReason);
    // The form's active control changed.
    void ActiveControlChanged();
    // The host itself got the focus.
    void HostFocusedBy(Qt::FocusReason reason);
    // Keys for target; true when they were used up and the widget must not
    // see them.
    bool KeyPress(TWinControl* target, QKeyEvent* event);
    bool KeyRelease(TWinControl* target, QKeyEvent* event);
    // Frees every peer (the root is going).
    void Clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TControlPeer* PeerFor(QObject* watched) const;
    void Watch(TControlPeer* peer);
    void Drop(TControlPeer* peer);
    struct TSyncPass {
        std::unordered_map<QWidget*, std::vector<QWidget*>> stacks;  // per surface, in z-order
        std::unordered_set<const TControl*> reached;
    };
    void PlacePeer(TWinControl* control, TSyncPass& pass);
    void Walk(TWinControl* container, TSyncPass& pass);
    bool ForwardMouse(TControlPeer* peer, QWidget* watched, QMouseEvent* event);
    bool Tab(TWinControl* current, bool forward);
    bool Embedded() const;
    void LeaveHost(bool forward);

    TFormHost* host_;
    std::unordered_map<const TControl*, QPointer<TControlPeer>> peers_;
    std::unordered_map<QWidget*, std::vector<QPointer<QWidget>>> stacked_;  // last order per surface
    TWeak<TWinControl> focused_;                                            // the control of the widget with the focus
    Qt::FocusReason reason_ = Qt::OtherFocusReason;                         // of the focus move under way
    bool fromQt_ = false;                // a Qt focus move is being told to the model
    bool focusInside_ = false;           // the focus is on the host or one of its widgets
    bool reinjecting_ = false;           // a key with a changed character is on its way
    const QEvent* lastMouse_ = nullptr;  // the last mouse event passed on, seen again on its way up
    ulong lastMouseTime_ = 0;
    int lastMouseType_ = 0;
};

}  // namespace lum
