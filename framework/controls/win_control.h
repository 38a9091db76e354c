// TWinControl: a control that parents others, lays out aligned children,
// takes the focus and keys, and can be the root a host widget shows.
#pragma once

#include "framework/controls/control.h"
#include "framework/controls/control_window.h"

#include <QStringList>

#include <vector>

namespace lum {

using TKeyEvent = TEvent<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = TEvent<void(TObject* sender, QChar& key)>;

class TWinControl : public TControl {
    LUM_OBJECT(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;  // EListError out of bounds
    const std::vector<TControl*>& ControlList() const { return controls_; }
    int IndexOfControl(const TControl* control) const;
    // True for this control and everything below it.
    bool ContainsControl(const TControl* control) const;

    // The topmost visible direct child at a client point; disabled ones only
    // when allowed (controls in design state always take design input).
    TControl* ControlAtPos(TPoint p, bool allowDisabled = false) const;
    // The deepest such control below this one (this one when none).
    TControl* FindDeepestControl(TPoint p, bool allowDisabled = false);

    // Children with an Align other than alNone are laid out on every resize.
    void DisableAlign() { ++alignLock_; }
    void EnableAlign();
    void Realign();
    // Scrolling containers shift their children's client origin.
    virtual TPoint ScrollOffset() const { return {}; }

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    // The place among the parent's windowed children that Tab walks; -1
    // without a parent. Setting it moves the others up or down; a value read
    // from a stream is applied once all the parent's children are read.
    int TabOrder() const;
    void SetTabOrder(int v);
    // The windowed children in tab order.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }
    // Every windowed descendant, each followed by its own, in tab order.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The control after (or before) current in this one's tab order that can
    // take the focus; with checkTabStop only tab stops, with checkParent only
    // this one's own children. nullptr when there is none.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
    // Focuses that control, round the end of the list.
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    void SelectFirst();

    // Whether this control holds the focus of its form.
    bool Focused() const;
    bool CanFocus() const;
    void SetFocus();
    // Keys this control uses itself that would otherwise move the focus or
    // press a button of the form (Tab, Enter, Escape).
    virtual bool WantsKey(uint16_t key, TShiftState shift) const { return false; }
    // Offered to every child in z-order until one takes it.
    bool DialogKey(uint16_t key, TShiftState shift) override;
    bool DialogChar(QChar c) override;
    // The focus arrived at or left this control (also moved by code).
    virtual void DoEnter();
    virtual void DoExit();
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(QChar& key);
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // The window that shows a control painting itself: its widget once one
    // is installed, else the state kept without one.
    IControlWindow& Window() { return window_ ? *window_ : windowState_; }
    TControlWindowState& WindowState() { return windowState_; }
    void SetWindow(IControlWindow* window)
    {
        window_ = window;
        WindowChanged();
    }
    bool HasWindow() const { return window_ != nullptr; }
    // A window came or went: the control tells it its caret and bars.
    virtual void WindowChanged() {}
    // The mouse cursor over a client point.
    virtual TCursor CursorAt(TPoint) const { return Cursor(); }
    // Local files dropped from another program at a client point.
    virtual bool AcceptsFiles() const { return false; }
    virtual void FilesDropped(const QStringList& /*files*/, TPoint /*point*/) {}

    // The host showing this control as its root (set by the host).
    IControlHost* RootHost() const { return host_; }
    void SetHost(IControlHost* host) { host_ = host; }
    // The designer hook of this root (forms carry one).
    virtual TDesignHook* Designer() const { return nullptr; }
    // A root that previews its children's keys (a form's KeyPreview).
    virtual bool PreviewsKeys() const { return false; }
    // The child that has the focus, for a root; nullptr elsewhere.
    virtual TWinControl* FocusedControl() const { return nullptr; }
    virtual void SetFocusedControl(TWinControl* control) {}
    // The focused control (or the branch holding it) is leaving the tree:
    // the root forgets it without telling anyone.
    virtual void FocusedControlRemoved() {}

    // Streaming: children parented here and owned by root, in z-order.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void SetChildOrder(TComponent* child, int order) override;
    void Loaded() override;

    const TKeyEvent& GetOnKeyDown() const { return OnKeyDown; }
    void SetOnKeyDown(const TKeyEvent& e) { OnKeyDown = e; }
    const TKeyEvent& GetOnKeyUp() const { return OnKeyUp; }
    void SetOnKeyUp(const TKeyEvent& e) { OnKeyUp = e; }
    const TKeyPressEvent& GetOnKeyPress() const { return OnKeyPress; }
    void SetOnKeyPress(const TKeyPressEvent& e) { OnKeyPress = e; }
    const TNotifyEvent& GetOnEnter() const { return OnEnter; }
    void SetOnEnter(const TNotifyEvent& e) { OnEnter = e; }
    const TNotifyEvent& GetOnExit() const { return OnExit; }
    void SetOnExit(const TNotifyEvent& e) { OnExit = e; }

protected:
    void WndProc(TMessage& message) override;
    void BoundsChanged() override;
    void FontChanged() override;
    void ColorChanged() override;
    // The children's widgets follow an enabled state of their parents.
    void EnabledChanged() override;
    // Lays out the aligned children inside rect (the client area at first).
    virtual void AlignControls(TControl* control, TRect& rect);

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void PassKey(TMessage& message);
    void MoveTab(TWinControl* child, int position);
    // Puts the children at the tab places read from a stream.
    void FixupTabList();

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    int pendingTabOrder_ = -1;
    IControlHost* host_ = nullptr;
    IControlWindow* window_ = nullptr;
    TControlWindowState windowState_;
    int alignLock_ = 0;
    bool aligning_ = false;
    bool alignPending_ = false;
    bool tabStop_ = false;
};

}  // namespace lum
