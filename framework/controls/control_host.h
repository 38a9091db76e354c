// What the control model asks of the widget that shows a control tree, and
// the designer hook that sees a design-state control's input first. Both are
// interfaces so the model stays free of widgets: without a host a control
// tree still lays out, streams and paints onto any canvas.
#pragma once

#include "framework/controls/messages.h"
#include "framework/core/component.h"
#include "framework/graphics/geometry.h"

#include <cstdint>
#include <functional>

#include <QString>

namespace lum {

class TCanvas;
class TControl;
class TStrings;
class TWinControl;

// Mouse cursors: 0 is the default, the stock shapes are negative.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;

class IControlHost {
public:
    virtual ~IControlHost() = default;
    // A control's area needs painting again (soon, or now for RepaintControl).
    virtual void InvalidateControl(TControl* control) = 0;
    virtual void RepaintControl(TControl* control) = 0;
    // Controls came, went, moved or were shown or hidden below the root.
    virtual void TreeChanged() = 0;
    // A control's value or look (text, state, font, colour, hint, enabled)
    // changed in the model; the host shows it again. Painted controls only
    // need painting.
    virtual void ControlChanged(TControl* control) { InvalidateControl(control); }
    // The form's active control changed (by code or by the user); the host
    // gives the keyboard focus to what shows it.
    virtual void ActiveControlChanged() {}
    // A scroll box's positions or increments changed in the model.
    virtual void ScrollChanged(TWinControl* scrollBox) = 0;
    // Where the root's client (0, 0) is on the screen.
    virtual TPoint RootScreenOrigin() const = 0;
    // Nested: while held, nothing is painted; releasing the last one paints
    // everything again. An unbalanced release is ignored.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual int UpdateLockCount() const = 0;
    // The root is going; the host lets go of it.
    virtual void RootDestroyed() = 0;
    // The window of a form: visibility, caption, bounds, stay-on-top,
    // focus, and the modal loop (returns when the form's ModalResult is set
    // or the window closes).
    virtual void SyncWindow() = 0;
    virtual void FocusWindow() = 0;
    // Brings the window up with the keyboard focus on control (nullptr: the
    // root itself).
    virtual void FocusControl(TWinControl* control) { FocusWindow(); }
    virtual int ExecModal() = 0;
    // The mouse goes to control wherever it moves over the root's window,
    // until every button is up or the capture is let go (nullptr). A press
    // captures for the control under it; the designer hands a gesture to the
    // report this way.
    virtual void SetCaptureControl(TControl* control) {}
    virtual TControl* CaptureControl() const { return nullptr; }
};

// The designer's entry point: a control in design state hands every message
// to the hook of its form first; true consumes it.
class TDesignHook {
public:
    virtual ~TDesignHook() = default;
    virtual bool IsDesignMsg(TControl* control, TMessage& message) = 0;
    // Painted after every control (selection handles, outlines, rubber band);
    // the canvas is in root client coordinates.
    virtual void PaintOverlay(TCanvas& canvas, TWinControl* root) {}
    // The cursor over a point of the root's client area (a grab handle's
    // sizing arrows); crDefault leaves the control's own cursor.
    virtual TCursor CursorAt(TWinControl* root, TPoint rootPoint) { return crDefault; }
};

// Called with a component's path (owner names and its own, joined by ".")
// and the component.
using TComponentPathProc = std::function<void(const QString& path, TComponent* component)>;

// The form designer: the hook plus what a form under design, and the
// components on it, ask of the designer that serves it. Its root is the
// form (or data module) it serves; a form reaches its designer only while
// it is that root's hook (TCustomForm::FormDesigner).
class IQRDesigner2 : public TDesignHook {
public:
    virtual TComponent* Root() const = 0;
    virtual void SetRoot(TComponent* root) = 0;

    // The root changed: its Tag gets the "modified" bit.
    virtual void Modified() = 0;
    // A component was inserted into or removed from the root.
    virtual void Notification(TComponent* component, TOperation operation) = 0;
    virtual void PaintGrid() = 0;
    // A component of the root (nullptr: the root itself) is being renamed
    // from curName to newName; raising refuses the new name.
    virtual void ValidateRename(TComponent* component, const QString& curName, const QString& newName) = 0;
    // baseName when the root has no component of that name, else the first
    // free of baseName1, baseName2, ...
    virtual QString UniqueName(const QString& baseName) = 0;
    virtual void ClearModified() = 0;
    // The component's Name prefixed by its owners' names up to the root.
    virtual QString GetComponentPath(TComponent* component) = 0;
    // proc for every component of the class the root owns, and those of the
    // data modules the root links.
    virtual void ForwardToRoot(const TMetaClass* componentClass, const TComponentPathProc& proc) = 0;
    // "path.field" with the data set as object, for every field the root
    // reaches.
    virtual void GetFieldNames(TStrings* list) = 0;
};

}  // namespace lum
