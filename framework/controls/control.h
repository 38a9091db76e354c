// TControl: a visual component with a parent, bounds, colour, font, caption
// and input handlers. It paints itself onto a TCanvas when asked; which
// widget shows it is the host's business (control_host.h).
#pragma once

#include "framework/controls/control_host.h"
#include "framework/controls/messages.h"
#include "framework/core/component.h"
#include "framework/graphics/geometry.h"
#include "framework/graphics/graphics_objects.h"

#include <memory>
#include <vector>

namespace lum {

class TWinControl;

LUM_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
LUM_ENUM(TControlStyleFlag, csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
         csFixedWidth, csFixedHeight)
using TControlStyle = TSet<TControlStyleFlag>;
LUM_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
LUM_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)

// The stock mouse cursors (TCursor is in control_host.h).
constexpr TCursor crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                  crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
                  crHelp = -20, crHandPoint = -21, crSizeAll = -22;
const TIdentMap& CursorIdents();
const TTypeInfo* TCursorTypeInfo();

using TMouseEvent = TEvent<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = TEvent<void(TObject* sender, TShiftState shift, int x, int y)>;
using TMouseWheelEvent =
    TEvent<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;
using TDragOverEvent = TEvent<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = TEvent<void(TObject* sender, TObject* source, int x, int y)>;

class TControl : public TComponent {
    LUM_OBJECT(TControl, TComponent)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // The control that shows this one (not its owner, which frees it).
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Every change of position or size comes through here; a negative size
    // becomes 0.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const { return Rect(0, 0, width_, height_); }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int v);
    void SetClientHeight(int v);

    // Client <-> screen, through the parents and the host of the root.
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // Into the client coordinates of an ancestor (nullptr: the root).
    TPoint ClientToParent(TPoint p, const TWinControl* ancestor = nullptr) const;
    TPoint ParentToClient(TPoint p, const TWinControl* ancestor = nullptr) const;

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);

    TColor Color() const { return color_; }
    void SetColor(TColor v);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* font) { font_->Assign(font); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& v);
    const QString& Text() const { return caption_; }
    void SetText(const QString& v) { SetCaption(v); }
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& v);
    // Whether the hint shows; while ParentShowHint it is the parent's setting.
    bool ShowHint() const;
    void SetShowHint(bool v);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool v);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor v) { cursor_ = v; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign v);
    TControlStyle ControlStyle() const { return style_; }
    void SetControlStyle(TControlStyle v);

    // Z-order: the parent's list runs from back to front and is also the
    // order the streams write children in.
    void BringToFront();
    void SendToBack();
    void SetZOrderPosition(int position);

    void Invalidate();
    void Repaint();
    // Paints the client area; (0, 0) is the client's top-left.
    virtual void Paint(TCanvas& canvas) {}

    // Delivers a message: a control in design state offers it to its form's
    // designer hook first.
    intptr_t Perform(uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
    void Dispatch(TMessage& message);

    // Input handlers; the base ones fire the events.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // True when handled; unhandled wheel turns go to the parent.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    // Keys a form offers its controls when the focused one did not use them:
    // Enter, Escape (default and cancel buttons) and Alt+character
    // (accelerators). True when taken.
    virtual bool DialogKey(uint16_t key, TShiftState shift) { return false; }
    virtual bool DialogChar(QChar c) { return false; }
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Without an OnDragOver handler a drag is refused.
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

    // Streaming: a control is written inside its parent.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void SetName(const QString& name) override;
    void Loaded() override;

    // Another control asks to hear of this one's moves (an up-down keeps
    // itself beside its associate); it is told through WatchedBoundsChanged.
    void AddBoundsWatcher(TControl* watcher);
    void RemoveBoundsWatcher(TControl* watcher);

    // The top of the parent chain, and its host (nullptr without one).
    TWinControl* Root() const;
    IControlHost* Host() const;
    TDesignHook* DesignHook() const;
    // Whether this control has the mouse captured (control_host.h); setting
    // it false lets go only when this control holds it.
    bool MouseCapture() const;
    void SetMouseCapture(bool v);

    // For published tables.
    bool IsColorStored() const { return !parentColor_; }
    bool IsFontStored() const { return !parentFont_; }
    bool IsShowHintStored() const { return !parentShowHint_; }
    const TNotifyEvent& GetOnClick() const { return OnClick; }
    void SetOnClick(const TNotifyEvent& e) { OnClick = e; }
    const TNotifyEvent& GetOnDblClick() const { return OnDblClick; }
    void SetOnDblClick(const TNotifyEvent& e) { OnDblClick = e; }
    const TMouseEvent& GetOnMouseDown() const { return OnMouseDown; }
    void SetOnMouseDown(const TMouseEvent& e) { OnMouseDown = e; }
    const TMouseMoveEvent& GetOnMouseMove() const { return OnMouseMove; }
    void SetOnMouseMove(const TMouseMoveEvent& e) { OnMouseMove = e; }
    const TMouseEvent& GetOnMouseUp() const { return OnMouseUp; }
    void SetOnMouseUp(const TMouseEvent& e) { OnMouseUp = e; }
    const TDragOverEvent& GetOnDragOver() const { return OnDragOver; }
    void SetOnDragOver(const TDragOverEvent& e) { OnDragOver = e; }
    const TDragDropEvent& GetOnDragDrop() const { return OnDragDrop; }
    void SetOnDragDrop(const TDragDropEvent& e) { OnDragDrop = e; }

protected:
    void BeforeDestruction() override;
    // The default handling of a message nobody consumed.
    virtual void WndProc(TMessage& message);
    virtual void BoundsChanged() {}
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void EnabledChanged() { Changed(); }
    virtual void VisibleChanged();
    virtual void TextChanged() { Changed(); }
    // The parent's font or colour changed; taken when ParentFont/ParentColor.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    // The control's value or look changed: the host shows it again (a
    // painted control is painted, a windowed one's widget takes the state).
    void Changed();
    virtual void WatchedBoundsChanged(TControl* watched) {}
    // The parent's area this control covers needs painting.
    void InvalidateParentArea();
    void RequestAlign();
    void TreeChanged();

private:
    friend class TWinControl;
    void FontObjectChanged(TObject* sender);

    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool takingParentFont_ = false;
    QString caption_;
    QString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    std::vector<TWeak<TControl>> boundsWatchers_;
    TCursor cursor_ = crDefault;
    TAlign align_ = alNone;
    TControlStyle style_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    bool clicked_ = false;
};

}  // namespace lum
