// A design form's selection: one TGrabHandles per selected control, each
// with up to eight TGrabHandle marks. They are plain objects, never
// components: they paint in the designer's overlay and the designer hit-tests
// them (HandleAt), so no stream, component list or control search meets them.
//
// Handle kinds 0..7: corners top-left, top-right, bottom-left, bottom-right,
// then bottom, right, left and top middle. A single selected control shows
// all eight on its bounds (in its parent's client coordinates) and can be
// resized by them; several show four marks inside each control (kinds 0..3,
// in the control's client coordinates); a band shows kinds 7 and 4; the
// report shows none.
//
// "Root" below is the control whose client area the designer's surface
// shows (the form, or the scroll box the report sits in); nullptr stands
// for the topmost parent.
//
// Resizing state (one handle at a time): TGrabHandle::BeginResize records
// the grab offset and the working rectangle; MoveResize moves the edges of
// its kind; EndResize gives the control the rectangle. While it runs the
// selection list paints the working rectangle as a dotted double outline.
#pragma once

#include "framework/controls/control.h"
#include "framework/graphics/geometry.h"

#include <array>
#include <memory>
#include <vector>

namespace lum {

class TCanvas;
class TGrabHandles;
class TLumSelList;
class TWinControl;

// Lock bits of a control's Tag.
constexpr int kLockDelete = 1;
constexpr int kLockResize = 2;
constexpr int kLockMove = 4;

// Half the side of a handle for a screen of ppi pixels per inch.
int GrabHandleSize(int ppi);

class TGrabHandle {
public:
    TGrabHandle(TGrabHandles* handles, int kind);

    int Kind() const { return kind_; }
    TControl* Control() const;
    TGrabHandles* Handles() const { return handles_; }
    // s: half a handle's side (screen pixels per inch div 32).
    int Size() const { return size_; }
    // The control the handle lies in: the control's parent for a single
    // selection, the control itself when several are selected.
    TControl* Container() const;
    // Its point and square in the container's client coordinates, and the
    // square in the root's.
    TPoint Point() const;
    TRect BoundsRect() const;
    TRect RootRect(const TWinControl* root = nullptr) const;
    TCursor Cursor() const;
    void Paint(TCanvas& canvas, const TWinControl* root = nullptr) const;

    // The resize gesture, points in root client coordinates. BeginResize
    // refuses (false) for several selected, the report and a control whose
    // lock bit 2 is set. EndResize gives the control the rectangle and
    // answers whether its bounds changed.
    bool BeginResize(TPoint rootPoint, const TWinControl* root = nullptr);
    void MoveResize(TPoint rootPoint);
    bool EndResize();
    void CancelResize();
    bool Resizing() const { return resizing_; }
    // The rectangle being dragged, in the control's parent's coordinates.
    TRect WorkingRect() const { return working_; }
    // The outline of it in root coordinates, clipped to the report.
    TRect OutlineRootRect(const TWinControl* root = nullptr) const;
    TRect OutlineClip(const TWinControl* root = nullptr) const;
    // Whether the handle's control lies on the root's surface.
    bool IsBelow(const TWinControl* root) const;

private:
    TPoint ParentPoint(TPoint rootPoint) const;

    const TWinControl* root_ = nullptr;  // of the running gesture

    TGrabHandles* handles_;
    int kind_;
    int size_;
    bool resizing_ = false;
    TPoint grabOffset_;
    TRect working_;
};

class TGrabHandles {
public:
    TGrabHandles(TLumSelList* list, TControl* control);
    ~TGrabHandles();

    TControl* Control() const { return control_.Get(); }
    TLumSelList* List() const { return list_; }
    // More than one entry in the selection list.
    bool Several() const;
    bool Visible() const { return visible_; }
    // The handle of a kind, nullptr when it is not created.
    TGrabHandle* Handle(int kind) const;
    int HandleCount() const;

    // Creates the handles the selection calls for (or updates the kept ones).
    void Show();
    // Hides and frees every handle.
    void Hide();
    // Only while visible: nothing moves otherwise.
    void Reposition();
    // Makes the existing handles visible again; nothing when they are.
    void ShowAll();

    // Kept while the control is being moved.
    TRect MoveRect() const { return moveRect_; }
    void SetMoveRect(const TRect& r) { moveRect_ = r; }

private:
    void Create(int kind);
    void Free(int kind);

    TLumSelList* list_;
    TWeak<TControl> control_;
    std::array<std::unique_ptr<TGrabHandle>, 8> handles_;
    bool visible_ = false;
    TRect moveRect_;
};

class TLumSelList {
public:
    TLumSelList();
    ~TLumSelList();

    int Count() const { return static_cast<int>(entries_.size()); }
    TGrabHandles* Items(int index) const;
    TControl* Controls(int index) const;
    // -1 when the control is not selected.
    int IndexOf(const TControl* control) const;

    // A band or the report is selected alone: adding one clears the list,
    // and nothing joins a list that starts with one. False when nothing
    // was added.
    bool Add(TControl* control);
    void Remove(TControl* control);
    void Clear();
    // Every entry's handles follow their control again; entries whose
    // control is gone are dropped.
    void Refresh();
    bool HandlesShown() const { return handlesShown_; }
    void Show();
    void Hide();

    // The handle under a point of the root's client area (the latest
    // selected first), nullptr when none.
    TGrabHandle* HandleAt(TPoint rootPoint, const TWinControl* root = nullptr) const;
    // The cursor over a point: a handle's, else crDefault.
    TCursor CursorAt(TPoint rootPoint, const TWinControl* root = nullptr) const;
    // The handle whose resize gesture runs, nullptr when none.
    TGrabHandle* ResizingHandle() const;
    // Handles and the resize outline, in root client coordinates.
    void PaintOverlay(TCanvas& canvas, const TWinControl* root = nullptr) const;

    // The control changed and its host should repaint the overlay.
    void InvalidateOverlay() const;

private:
    void UpdateShownHandles();

    std::vector<std::unique_ptr<TGrabHandles>> entries_;
    bool handlesShown_ = false;
};

// The dotted double outline of the designer's gestures: two nested dotted
// focus rectangles, the second inset by 1.
void DrawDesignOutline(TCanvas& canvas, const TRect& r);

}  // namespace lum
