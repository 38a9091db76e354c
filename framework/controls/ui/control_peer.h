// The widget that shows a windowed standard control (its "peer"), made by
// the form host through a factory registered per control class. A peer
// takes every change of the model (Sync) and hands what the user does to
// the model's own entry points (UserEdited, UserClicked, ...). Widget
// signals that code can raise are blocked while the peer syncs, and the
// model fires its events only when a value really changes, so nothing
// echoes back and forth.
#pragma once

#include "framework/controls/win_control.h"

#include <memory>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace lum {

class TControlPeer : public QObject {
    Q_OBJECT
public:
    // The peer lives as a child of its widget and goes with it.
    TControlPeer(TWinControl* control, QWidget* widget);
    ~TControlPeer() override;

    TWinControl* Control() const { return control_.Get(); }
    QWidget* Widget() const { return widget_; }
    // The widget inside the peer that takes the focus for the control.
    virtual QWidget* FocusWidget() const { return widget_; }

    // Takes the model's state: what every control has (enabled through its
    // parents, font, colours, hint, design state) and the class's own.
    void Sync();
    // Only what every control has; enough when the tree around it changed.
    void SyncCommon();
    // The control came into focus by that means (an edit selects its text).
    virtual void FocusedBy(Qt::FocusReason reason) {}

    // Told when the widgets inside the peer were made again (the host
    // watches their input).
    std::function<void()> onWidgetsChanged;

protected:
    virtual void SyncState() = 0;
    // Runs what the user did into the model; nothing thrown leaves, and the
    // widget shows the model's state afterwards (it may have said no).
    void FromUser(const std::function<void()>& action);
    void WidgetsChanged();
    bool Syncing() const { return syncing_ > 0; }

private:
    TWeak<TWinControl> control_;
    QPointer<QWidget> widget_;
    Qt::FocusPolicy focusPolicy_;
    std::unique_ptr<TFont> font_;  // the font last shown, to skip rebuilding it
    int syncing_ = 0;
};

// Makes the peer of a control of a registered class inside parent.
using TPeerFactory = std::function<TControlPeer*(TWinControl* control, QWidget* parent)>;
// The factory serves the class and every class derived from it that has
// none of its own.
void RegisterPeerClass(const TMetaClass* meta, TPeerFactory factory);
// The nearest registered class in the control's line decides; nullptr when
// it shows without a widget (painted).
bool HasPeerClass(const TControl* control);
TControlPeer* CreatePeer(TWinControl* control, QWidget* parent);

}  // namespace lum
