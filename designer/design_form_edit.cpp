// The design form's editing operations: the selection rules, keyboard moves
// and sizes, delete, zoom, the update lock, the edit state, and the move
// gesture of the selection (outlines while dragging, the drop with the
// parent clamp and the grid).
#include "designer/design_form_edit.h"

#include "designer/design_form.h"
#include "designer/design_form_clipboard.h"
#include "designer/design_settings.h"
#include "designer/lum_form.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/printable.h"
#include "framework/controls/win_control.h"
#include "framework/graphics/canvas.h"
#include "framework/system/ui_services.h"

#include <limits>

namespace lum {

namespace {

bool IsReport(const TControl* c) { return dynamic_cast<const TCustomQReport*>(c) != nullptr; }
bool IsBand(const TControl* c) { return dynamic_cast<const TQRCustomBand*>(c) != nullptr; }
bool IsPrintable(const TControl* c) { return dynamic_cast<const TQRPrintable*>(c) != nullptr; }
bool SelectedAlone(const TControl* c) { return IsReport(c) || IsBand(c); }
bool MoveLocked(const TControl* c) { return (c->Tag() & kLockMove) != 0; }

const TDesignGesture* gGesture = nullptr;

// Runs the update lock around a change, also when it raises.
class TLockScope {
public:
    explicit TLockScope(TCustomLumDesignForm* form) : form_(form) { form_->IncLockCount(); }
    ~TLockScope() { form_->DecLockCount(); }
    TLockScope(const TLockScope&) = delete;
    TLockScope& operator=(const TLockScope&) = delete;

private:
    TCustomLumDesignForm* form_;
};

// Runs fn(index, control) for the selected controls from the last to the
// first, stopping at the report and skipping those with a lock bit of skip
// (and, with needParent, those without a parent).
template <class F>
void ForEachEntry(const TLumSelList& list, int skip, bool needParent, F&& fn)
{
    for (int i = list.Count() - 1; i >= 0; --i) {
        TControl* c = list.Controls(i);
        if (!c)
            continue;
        if (IsReport(c))
            break;
        if ((c->Tag() & skip) || (needParent && !c->Parent()))
            continue;
        fn(i, c);
    }
}

// The offset the selection moves by as a group: every control that moves
// takes the same one, cut to what keeps all of them inside their parents
// (clamping one after the other would move an early one less than the rest
// and change the group's layout).
TPoint GroupOffset(const TLumSelList& list, int dx, int dy)
{
    if (!DesignSettings().KeepInParent())
        return {dx, dy};
    int loX = std::numeric_limits<int>::min(), hiX = std::numeric_limits<int>::max();
    int loY = loX, hiY = hiX;
    ForEachEntry(list, kLockMove, true, [&](int, const TControl* c) {
        const TWinControl* parent = c->Parent();
        loX = std::max(loX, -c->Left());
        hiX = std::min(hiX, parent->Width() - c->Width() - c->Left());
        loY = std::max(loY, -c->Top());
        hiY = std::min(hiY, parent->Height() - c->Height() - c->Top());
    });
    // In the order one control's clamp takes: the far edge wins when the
    // control does not fit its parent.
    return {std::min(std::max(dx, loX), hiX), std::min(std::max(dy, loY), hiY)};
}

}  // namespace

// ---- the gesture's keys and the drag

TDesignGesture CurrentDesignGesture()
{
    if (gGesture)
        return *gGesture;
    TShiftState shift;
    if (Ui().ShiftDown())
        shift.Include(ssShift);
    if (Ui().CtrlDown())
        shift.Include(ssCtrl);
    if (Ui().AltDown())
        shift.Include(ssAlt);
    return {shift, false};
}

TDesignGestureScope::TDesignGestureScope(const TDesignGesture& gesture) : previous_(gGesture), gesture_(gesture)
{
    gGesture = &gesture_;
}

TDesignGestureScope::~TDesignGestureScope() { gGesture = previous_; }

void BeginFormDrag(TCustomLumDesignForm* form)
{
    if (form->SelList().Count() <= 1)
        form->HideHandles();
    if (TQReport* report = form->Report())
        report->SetMouseCapture(true);
}

void EndFormDrag(TCustomLumDesignForm* form, bool showHandles)
{
    if (TQReport* report = form->Report())
        report->SetMouseCapture(false);
    if (showHandles && form->SelList().Count() <= 1)
        form->ShowHandles();
}

QString PositionHintText(const TQRPrintable* printable, int dx, int dy)
{
    const TQRPrintableSize* size = printable->Size();
    const TQRUnit unit = size->Units();
    // The report's units per pixel, so a control at 0 moves as far as any.
    auto perPixel = [&](bool horizontal) {
        return size->FromNative(unit, horizontal, size->ToNative(TQRUnit::Pixels, horizontal, 1.0));
    };
    const double x = size->Left() + perPixel(true) * dx;
    const double y = size->Top() + perPixel(false) * dy;
    QString unitText;
    int decimals = 0;
    if (unit == TQRUnit::MM) {
        unitText = QStringLiteral(" MM");
        decimals = 1;
    } else if (unit == TQRUnit::Inches) {
        unitText = QStringLiteral("Inch");
        decimals = 2;
    }
    return QString::number(x, 'f', decimals) + unitText + QStringLiteral(" -- ") + QString::number(y, 'f', decimals) +
        unitText;
}

// ---- selection

void TCustomLumDesignForm::SelectControl(TControl* control)
{
    if (!control || !(IsReport(control) || IsBand(control) || IsPrintable(control)))
        return;
    struct TEditMenu {
        TCustomLumDesignForm* form;
        ~TEditMenu() { form->UpdateEditMenu(); }
    } editMenu{this};
    const TDesignGesture gesture = CurrentDesignGesture();
    // Bands and the report are selected alone.
    if (SelectedAlone(control) || (selList_.Count() > 0 && selList_.Controls(0) && SelectedAlone(selList_.Controls(0))))
        selList_.Clear();
    if (selList_.IndexOf(control) < 0) {
        if (!gesture.shift.Contains(ssShift) && !gesture.adding)
            selList_.Clear();
        selList_.Add(control);
    } else if (gesture.shift.Contains(ssShift)) {
        selList_.Remove(control);
    } else if (gesture.shift.Contains(ssCtrl)) {
        selList_.Clear();
        selList_.Add(control);
    }
}

int TCustomLumDesignForm::GetEditState() const
{
    if (selList_.Count() == 0)
        return kEditStateNone;
    return kEditStateSelection | (CanPaste() ? kEditStatePaste : 0);
}

// ---- alignment

void TCustomLumDesignForm::AlignSelection(int op)
{
    selList_.Refresh();
    std::vector<TControl*> controls;
    for (int i = 0; i < selList_.Count(); ++i)
        if (TControl* c = selList_.Controls(i))
            controls.push_back(c);
    if (controls.empty() || op < 0 || op > 11)
        return;
    // The lock bits do not hold here: alignment moves what is selected.
    const TControl* ref = controls.front();
    const std::vector<TControl*> others(controls.begin() + 1, controls.end());
    bool changed = false;
    const auto setLeft = [&changed](TControl* c, int left) {
        if (c->Left() == left)
            return;
        c->SetBounds(left, c->Top(), c->Width(), c->Height());
        changed = true;
    };
    const auto setTop = [&changed](TControl* c, int top) {
        if (c->Top() == top)
            return;
        c->SetBounds(c->Left(), top, c->Width(), c->Height());
        changed = true;
    };
    // Spacing follows selection order: the first selected goes to the low
    // end, the last to the high end, the remainder of the step stays there.
    const auto space = [&](int minCount, auto position, auto place) {
        const int n = static_cast<int>(controls.size());
        if (n < minCount)
            return;
        int low = std::numeric_limits<int>::max(), high = std::numeric_limits<int>::min();
        for (const TControl* c : controls) {
            low = std::min(low, position(c));
            high = std::max(high, position(c));
        }
        const int step = (high - low) / (n - 1);
        for (int k = 0; k < n; ++k)
            place(controls[static_cast<size_t>(k)], low + k * step);
    };
    // C++ integer division truncates toward zero, as div does.
    switch (op) {
    case 0:
        for (TControl* c : others)
            setLeft(c, ref->Left());
        break;
    case 1:
        for (TControl* c : others)
            setLeft(c, ref->Left() + ref->Width() / 2 - c->Width() / 2);
        break;
    case 2:
        // Every control takes the reference's parent, also on other bands.
        if (const TWinControl* parent = ref->Parent())
            for (TControl* c : controls)
                setLeft(c, parent->Width() / 2 - c->Width() / 2);
        break;
    case 3:
        space(
            2, [](const TControl* c) { return c->Left(); }, setLeft);
        break;
    case 4:
        for (TControl* c : others)
            setLeft(c, ref->Left() + ref->Width() - c->Width());
        break;
    case 5:
        for (TControl* c : others)
            setTop(c, ref->Top());
        break;
    case 6:
        for (TControl* c : others)
            setTop(c, ref->Top() + ref->Height() / 2 - c->Height() / 2);
        break;
    case 7:
        // Each control in its own parent.
        for (TControl* c : controls)
            if (const TWinControl* parent = c->Parent())
                setTop(c, parent->Height() / 2 - c->Height() / 2);
        break;
    case 8:
        space(
            3, [](const TControl* c) { return c->Top(); }, setTop);
        break;
    case 9:
        for (TControl* c : others)
            setTop(c, ref->Top() + ref->Height() - c->Height());
        break;
    case 10:
    case 11: {
        TLockScope lock(this);
        for (TControl* c : controls)
            op == 10 ? c->SendToBack() : c->BringToFront();
        changed = true;
        break;
    }
    default: break;
    }
    if (!changed)
        return;
    RefreshHandles();
    Modified();
}

// ---- the update lock

void TCustomLumDesignForm::IncLockCount()
{
    if (lockCount_ < 0) {
        lockCount_ = 0;
        Ui().ShowMessage(QStringLiteral("Inc LockCount Error"));
    }
    if (++lockCount_ == 1)
        if (IControlHost* host = RootHost())
            host->BeginUpdate();
}

void TCustomLumDesignForm::DecLockCount()
{
    if (--lockCount_ < 0) {
        lockCount_ = 0;
        Ui().ShowMessage(QStringLiteral("Dec LockCount Error"));
        return;
    }
    if (lockCount_ == 0)
        if (IControlHost* host = RootHost())
            host->EndUpdate();
}

// ---- keyboard moves and sizes, delete, zoom

void TCustomLumDesignForm::MoveSelectionBy(int dx, int dy)
{
    TLockScope lock(this);
    ForEachEntry(selList_, kLockMove, false, [&](int i, TControl* c) {
        if (dx != 0 || dy != 0) {
            c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
            selList_.Items(i)->Reposition();
        }
        Modified();
    });
}

void TCustomLumDesignForm::ResizeSelectionBy(int dx, int dy)
{
    TLockScope lock(this);
    ForEachEntry(selList_, kLockResize, false, [&](int i, TControl* c) {
        c->SetBounds(c->Left(), c->Top(), c->Width() + dx, c->Height() + dy);
        selList_.Items(i)->Reposition();
        Modified();
    });
}

void TCustomLumDesignForm::DeleteSelection()
{
    {
        TLockScope lock(this);
        selList_.Refresh();  // entries whose control went already
        while (selList_.Count() > 0) {
            TControl* c = selList_.Controls(0);
            selList_.Remove(c);
            // The report stays, and so does a control locked against deleting.
            if (c && !IsReport(c) && !(c->Tag() & kLockDelete))
                c->Free();
            selList_.Refresh();
        }
        Modified();
    }
    if (TCustomLumForm* main = LumMainForm())
        main->UpdatePropertyPanel();
}

void TCustomLumDesignForm::Zoom(bool in)
{
    TQReport* report = Report();
    if (!report)
        return;
    TLockScope lock(this);
    const int step = report->Zoom() < 150 ? 25 : 50;
    report->SetZoom(report->Zoom() + (in ? step : -step));
    Invalidate();
    selList_.Refresh();
}

// ---- the move gesture

bool TCustomLumDesignForm::StartMove(int dx, int dy)
{
    if (lockCount_ > 0)
        return false;
    BeginFormDrag(this);
    dragging_ = true;
    dragOffset_ = {dx, dy};
    const TPoint offset = GroupOffset(selList_, dx, dy);
    for (int i = 0; i < selList_.Count(); ++i) {
        TControl* c = selList_.Controls(i);
        if (!c)
            continue;
        if (IsReport(c))
            break;
        if (MoveLocked(c))
            continue;
        if (!c->Parent()) {
            Ui().Beep();
            continue;
        }
        selList_.Items(i)->SetMoveRect(Bounds(c->Left() + offset.X, c->Top() + offset.Y, c->Width(), c->Height()));
    }
    if (TQReport* report = Report())
        report->Invalidate();
    return true;
}

void TCustomLumDesignForm::DragMove(int dx, int dy)
{
    if (!dragging_ || (dx == dragOffset_.X && dy == dragOffset_.Y))
        return;
    Ui().HideHint();
    dragOffset_ = {dx, dy};
    QString hint;
    TPoint hintPoint;
    const TPoint offset = GroupOffset(selList_, dx, dy);
    ForEachEntry(selList_, kLockMove, true, [&](int i, TControl* c) {
        const TRect outline = Bounds(c->Left() + offset.X, c->Top() + offset.Y, c->Width(), c->Height());
        selList_.Items(i)->SetMoveRect(outline);
        // The last printable in selection order names the position, beside
        // its outline so the outline stays in sight.
        if (const auto* printable = dynamic_cast<const TQRPrintable*>(c); printable && hint.isEmpty()) {
            hint = PositionHintText(printable, offset.X, offset.Y);
            hintPoint = c->Parent()->ClientToScreen({outline.Right + kPositionHintGap, outline.Top});
        }
    });
    if (TQReport* report = Report())
        report->Invalidate();
    if (!hint.isEmpty())
        Ui().ShowHintAt(hint, QPoint(hintPoint.X, hintPoint.Y), kPositionHintWidth);
}

void TCustomLumDesignForm::Drop(int dx, int dy)
{
    dragging_ = false;
    if (TQReport* report = Report())
        report->Invalidate();
    EndFormDrag(this, false);
    const TDesignSettings& settings = DesignSettings();
    // The same group offset the outlines showed.
    const TPoint offset = GroupOffset(selList_, dx, dy);
    ForEachEntry(selList_, kLockMove, true, [&](int, TControl* c) {
        int left = c->Left() + offset.X;
        int top = c->Top() + offset.Y;
        // Division truncates toward zero; a grid of 0 or less does not snap.
        if (settings.GridOn()) {
            if (settings.GridX() > 0)
                left = left / settings.GridX() * settings.GridX();
            if (settings.GridY() > 0)
                top = top / settings.GridY() * settings.GridY();
        }
        c->SetBounds(left, top, c->Width(), c->Height());
    });
    selList_.Refresh();
    if (selList_.Count() <= 1)
        ShowHandles();
    Ui().HideHint();
}

void TCustomLumDesignForm::PaintOverlay(TCanvas& canvas, const TWinControl* root) const
{
    selList_.PaintOverlay(canvas, root);
    TQReport* report = Report();
    if (!dragging_ || !report || (root && !root->ContainsControl(report)))
        return;
    // The outlines lie on the report: it clips them.
    const TPoint o = report == root ? TPoint{0, 0} : report->ClientToParent({0, 0}, root);
    canvas.SaveDC();
    canvas.SetClipRect(Bounds(o.X, o.Y, report->Width(), report->Height()));
    ForEachEntry(selList_, kLockMove, true, [&](int i, const TControl* c) {
        const TRect r = selList_.Items(i)->MoveRect();
        const TPoint p =
            c->Parent() == root ? TPoint{r.Left, r.Top} : c->Parent()->ClientToParent({r.Left, r.Top}, root);
        DrawDesignOutline(canvas, Bounds(p.X, p.Y, r.Width(), r.Height()));
    });
    canvas.RestoreDC();
}

}  // namespace lum
