/*
 * Turns mouse and key messages on controls under design into selection, moves, grab-handle
 * resizing, rubber-band selection, palette insertion and a right-click verb menu. It also answers
 * a designer's questions about names, paths and field names. IsDesignMsg is the entry point: it
 * sends key-downs to HandleKey and mouse messages to HandleMouse, which dispatches to LeftDown,
 * MouseMove, LeftUp or RightDown. LeftDown fixes the gesture in the flags, MouseMove advances it,
 * and LeftUp finishes it and clears the modes. PaintOverlay draws the rubber band in band_ over
 * the design form's own overlay.
 */
#include "designer/designer.h"

#include "designer/component_editors.h"
#include "designer/design_form.h"
#include "designer/design_form_edit.h"
#include "designer/design_settings.h"
#include "designer/lum_form.h"
#include "designer/sel_list.h"
#include "document/data_module.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/printable.h"
#include "engine/printables/qr_name.h"
#include "framework/controls/custom_controls.h"
#include "framework/controls/form.h"
#include "framework/controls/menus.h"
#include "framework/controls/virtual_keys.h"
#include "framework/controls/win_control.h"
#include "framework/core/application.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/graphics/canvas.h"
#include "framework/system/ui_services.h"

#include <cstdlib>
#include <set>

namespace lum {

namespace {

// How far the mouse moves from the press before a press becomes a move.
constexpr int kMoveThreshold = 2;

bool IsReport(const TControl* c) { return dynamic_cast<const TCustomQReport*>(c) != nullptr; }
bool IsBand(const TControl* c) { return dynamic_cast<const TQRCustomBand*>(c) != nullptr; }

QPoint ScreenPoint(const TMessage& m) { return {m.ScreenPos.X, m.ScreenPos.Y}; }

// The report a control lies on (itself when it is one).
TCustomQReport* ReportOf(TControl* control)
{
    // Climbs the parent chain, so a control inside a band on a report finds that report. The
    // result is nullptr when no ancestor is a report.
    for (; control; control = control->Parent())
        if (auto* report = dynamic_cast<TCustomQReport*>(control))
            return report;
    return nullptr;
}

// A control's rectangle in the report's client coordinates.
TRect RectInReport(const TControl* control, const TCustomQReport* report)
{
    // The control's client origin is mapped into the report's coordinates. Width and height carry
    // over unchanged.
    const TPoint p = control->ClientToParent({0, 0}, report);
    return Bounds(p.X, p.Y, control->Width(), control->Height());
}

// Touching edges count as meeting.
bool Meets(const TRect& a, const TRect& b)
{
    // Closed intervals on both axes. For a = (0,0,10,10) and b = (10,5,20,15), b.Left 10 <=
    // a.Right 10 holds, so they meet.
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// Runs proc on every component of the class that owner holds and, through
// its data-module links, on those of the linked modules (each module once).
void ForwardOwned(TCustomLumDesigner& designer, TComponent* owner, const TMetaClass* componentClass,
                  const TComponentPathProc& proc, std::set<const TComponent*>& seen)
{
    // The seen set makes each owner walk once, whether two links name the same module or a module
    // links back. A null owner ends the branch.
    if (!owner || !seen.insert(owner).second)
        return;
    // A proc may add components; walk the ones there now.
    std::vector<TWeak<TComponent>> components;
    for (int i = 0; i < owner->ComponentCount(); ++i)
        components.emplace_back(owner->Components(i));
    for (const TWeak<TComponent>& weak : components) {
        // A component freed by an earlier proc call reads as null here and is skipped.
        TComponent* c = weak.Get();
        if (!c)
            continue;
        // InheritsFrom matches the class itself and its descendants.
        if (c->InheritsFrom(componentClass))
            proc(designer.GetComponentPath(c), c);
        // The link is offered to proc before its module is walked, so the module's components
        // follow the link in the output.
        if (auto* link = dynamic_cast<TLumDataModuleLink*>(c))
            ForwardOwned(designer, link->DataModule(), componentClass, proc, seen);
    }
}

}  // namespace

// ---- names

QString MakeUniqueName(const TComponent* owner, const QString& baseName)
{
    // A null owner cannot clash, so baseName comes back unchanged.
    if (!owner || !owner->FindComponent(baseName))
        return baseName;
    // For example, with Label and Label1 both taken, the loop tries Label1 and then returns
    // Label2.
    for (int i = 1;; ++i) {
        const QString name = baseName + QString::number(i);
        if (!owner->FindComponent(name))
            return name;
    }
}

void THlpComp::Add(const QString& path, TComponent* component)
{
    // When exclude_ is null, every component passed in is added.
    if (component != exclude_)
        list_->AddObject(path, component);
}

void GetComponentNames(const TCustomForm* form, TStrings* list, const TMetaClass* componentClass, bool clear,
                       const TComponent* exclude)
{
    // The form's own designer decides the walk, whichever IQRDesigner2 it is.
    IQRDesigner2* designer = form ? form->FormDesigner() : nullptr;
    if (!designer || !list)
        return;
    // The list is kept unless the caller asks for clear, so several calls can build one combined
    // list.
    if (clear)
        list->Clear();
    THlpComp helper(list, exclude);
    designer->ForwardToRoot(componentClass, [&helper](const QString& path, TComponent* c) { helper.Add(path, c); });
}

void GetFormFieldNames(const TCustomForm* form, TStrings* list)
{
    if (IQRDesigner2* designer = form ? form->FormDesigner() : nullptr; designer && list)
        designer->GetFieldNames(list);
}

// ---- TCustomLumDesigner

TCustomLumDesigner::~TCustomLumDesigner() = default;

void TCustomLumDesigner::SetRoot(TComponent* root)
{
    root_ = root;
    // isControl_ is computed only here, when the root is set.
    isControl_ = dynamic_cast<TControl*>(root) != nullptr;
}

void TCustomLumDesigner::Modified() { SetChangedMark(Root(), true); }

void TCustomLumDesigner::ClearModified() { SetChangedMark(Root(), false); }

QString TCustomLumDesigner::UniqueName(const QString& baseName) { return MakeUniqueName(Root(), baseName); }

// The path is built from owner names up to, but not including, the root and the application;
// unnamed owners are skipped. A field F owned by query Q, owned by module M, owned by the
// application gives "M.Q.F". If the root is Q's owner, it gives "Q.F".
QString TCustomLumDesigner::GetComponentPath(TComponent* component)
{
    if (!component)
        return {};
    QString path = component->Name();
    const TComponent* app = Application();
    for (TComponent* owner = component->Owner(); owner && owner != Root() && owner != app; owner = owner->Owner())
        if (!owner->Name().isEmpty())
            path = owner->Name() + QLatin1Char('.') + path;
    return path;
}

void TCustomLumDesigner::ForwardToRoot(const TMetaClass* componentClass, const TComponentPathProc& proc)
{
    // Nothing happens without a root, a proc and a class.
    if (!Root() || !proc || !componentClass)
        return;
    // Each call starts a fresh seen set.
    std::set<const TComponent*> seen;
    ForwardOwned(*this, Root(), componentClass, proc, seen);
}

void TCustomLumDesigner::GetFieldNames(TStrings* list)
{
    if (!list)
        return;
    ForwardToRoot(TDataSet::StaticClass(), [list](const QString& path, TComponent* c) {
        // The static_cast holds because ForwardToRoot only passes components that inherit
        // TDataSet.
        auto* dataSet = static_cast<TDataSet*>(c);
        TStringList names;
        // If a data set throws while listing its fields, the user sees a message and that data set
        // adds nothing. The return leaves only this lambda, so the walk goes on to the next data
        // set.
        try {
            dataSet->GetFieldNames(&names);
        } catch (const std::exception&) {
            Ui().ShowMessage(QStringLiteral("Exception on init of dataset : ") + dataSet->Name());
            return;
        }
        for (int i = 0; i < names.Count(); ++i)
            list->AddObject(path + QLatin1Char('.') + names[i], dataSet);
    });
}

// ---- TLumDesigner

TLumDesigner::TLumDesigner() = default;

TLumDesigner::~TLumDesigner() { FreeVerbItems(); }

void TLumDesigner::FreeVerbItems()
{
    std::vector<TWeak<TMenuItem>> items;
    // The vector is emptied before any Free runs. Items the menu has already freed fail the weak
    // check and are skipped.
    items.swap(verbItems_);
    for (TWeak<TMenuItem>& item : items)
        if (item)
            item->Free();
}

void TLumDesigner::ValidateRename(TComponent* component, const QString& curName, const QString& newName)
{
    if (!component)
        return;
    auto* form = dynamic_cast<TCustomLumDesignForm*>(component->Owner());
    // Only components owned by a design form are reported, and only when the name changes beyond
    // case: renaming label1 to Label1 sends nothing.
    if (form && curName.compare(newName, Qt::CaseInsensitive) != 0)
        form->Notify(component, kNotifyRename, newName);
}

void TLumDesigner::GetFieldNames(TStrings* list)
{
    // A design-form root supplies its own field list; any other root uses the generic data-set
    // walk.
    if (auto* form = dynamic_cast<TCustomLumDesignForm*>(Root()))
        form->GetFieldList(list);
    else
        TCustomLumDesigner::GetFieldNames(list);
}

void TLumDesigner::NotifyModified()
{
    TCustomLumForm* main = LumMainForm();
    if (TCustomLumDesignForm* form = main ? main->ActiveDesignForm() : nullptr)
        form->Modified();
}

bool TLumDesigner::IsDesignMsg(TControl* control, TMessage& message)
{
    TCustomLumForm* main = LumMainForm();
    TCustomLumDesignForm* form = main ? main->ActiveDesignForm() : nullptr;
    if (!form || !control)
        return false;
    // Only key-down is acted on. The function still returns false, so the message carries on to
    // its normal handling.
    if (IsKeyMessage(message.Msg)) {
        if (message.Msg == WM_KEYDOWN)
            HandleKey(form, message);
        return false;  // the design form's own key handler sees every key too
    }
    // Messages that are neither keys nor mouse messages pass through untouched.
    if (!IsMouseMessage(message.Msg))
        return false;
    // A mouse message that arrives while another is still being handled beeps but is handled
    // anyway.
    if (busy_ > 0)
        Ui().Beep();
    ++busy_;
    // busy_ is decremented on both the normal and the throwing exit, so an exception leaves the
    // count balanced.
    try {
        HandleMouse(form, control, message);
    } catch (...) {
        --busy_;
        throw;
    }
    --busy_;
    // A mouse message on a control under design is consumed.
    return true;
}

void TLumDesigner::HandleKey(TCustomLumDesignForm* form, const TMessage& message)
{
    // Delete is left to the form's key handler: one press deletes once.
    if (message.Key == VK_TAB) {
        Ui().Beep();
    } else if (message.Key != VK_DELETE) {
        if (TCustomLumForm* main = LumMainForm()) {
            main->UpdatePropertyPanel();
            if (main->CanFocus())
                main->SetFocus();
        }
    }
    (void)form;
}

void TLumDesigner::HandleMouse(TCustomLumDesignForm* form, TControl* control, TMessage& message)
{
    TWeak<TControl> weak(control);
    // SetStatusText may free the control; the weak reference detects that.
    form->SetStatusText(control);
    control = weak.Get();
    if (!control)
        return;
    // A band's name label, and anything else a control owns, gives way to
    // that control.
    while (auto* owner = dynamic_cast<TControl*>(control->Owner())) {
        if (dynamic_cast<TCustomForm*>(owner))
            break;
        control = owner;
    }
    TCustomLumForm* main = LumMainForm();
    // A Top of -1 or more means the window has not been slid up yet. With Height 120, SetTop(4 -
    // 120) gives Top -116.
    if (DesignSettings().AutoHide() && main && main->Top() >= -1)
        main->SetTop(4 - main->Height());  // only its bottom strip stays on the screen

    // While the handlers run, the message's Shift state is the current gesture with the second
    // field false. EndRubberBand sets that field true when it selects.
    const TDesignGesture gesture{message.Shift, false};
    TDesignGestureScope scope(gesture);
    switch (message.Msg) {
    case WM_LBUTTONDOWN: LeftDown(form, control, message); break;
    case WM_MOUSEMOVE: MouseMove(form, control, message); break;
    case WM_LBUTTONUP: LeftUp(form, control, message); break;
    case WM_RBUTTONDOWN: RightDown(form, control, message); break;
    default: break;  // double clicks, the other buttons and the wheel end here
    }
    // Checks the invariant from the header's state list.
    Q_ASSERT(int(bandDrawn_) + int(moving_) + int(resizing_) + int(insertMode_) <= 1);
}

void TLumDesigner::LeftDown(TCustomLumDesignForm* form, TControl* control, const TMessage& message)
{
    TCustomLumForm* main = LumMainForm();
    // Both points are in screen coordinates. origin_ stays at the press point through a move.
    pressPoint_ = ScreenPoint(message);
    origin_ = pressPoint_;
    pressed_ = true;
    moving_ = false;
    resizing_ = false;
    insertMode_ = main && main->IsInsertMode();
    // Ctrl starts a rubber band only when no palette insert is pending.
    bandMode_ = message.Shift.Contains(ssCtrl) && !insertMode_;
    if (!insertMode_ && !bandMode_) {
        // A press on a grab handle resizes its control.
        const TPoint rootPoint = form->ScreenToClient(message.ScreenPos);
        if (TGrabHandle* handle = form->SelList().HandleAt(rootPoint); handle && handle->BeginResize(rootPoint)) {
            resizing_ = true;
            return;
        }
    }
    // With a selection of two or more, the handles stay shown during the press.
    if (form->SelList().Count() < 2)
        form->HideHandles();
    // Only a plain press selects; insert and band presses leave the selection alone.
    if (!insertMode_ && !bandMode_)
        form->SelectControl(control);
}

void TLumDesigner::MouseMove(TCustomLumDesignForm* form, TControl* control, const TMessage& message)
{
    // A move without a press, that is hovering, does nothing.
    if (!pressed_)
        return;
    const QPoint point = ScreenPoint(message);
    if (resizing_) {
        if (TGrabHandle* handle = form->SelList().ResizingHandle())
            handle->MoveResize(form->ScreenToClient(message.ScreenPos));
        return;
    }
    // Only controls owned directly by the design form can be moved or start a band. In insert mode
    // a move does nothing.
    if (!dynamic_cast<TCustomLumDesignForm*>(control->Owner()) || insertMode_)
        return;
    if (bandMode_) {
        TCustomQReport* report = form->Report();
        if (!report)
            return;
        const TPoint p = report->ScreenToClient(message.ScreenPos);
        // The first move starts the form drag, records the report and opens a 2×2 band at the
        // point. Later moves repaint the old area, then move the far corner.
        if (!bandDrawn_) {
            BeginFormDrag(form);
            bandReport_ = report;
            band_ = Rect(p.X, p.Y, p.X + 2, p.Y + 2);
            bandDrawn_ = true;
        } else {
            InvalidateBand();
            band_.Right = p.X;
            band_.Bottom = p.Y;
        }
        InvalidateBand();
    } else if (moving_) {
        // DragMove gets the total offset from the press, not the step since the last move.
        form->DragMove(point.x() - origin_.x(), point.y() - origin_.y());
    } else {
        // Press at (100,100) and move to (102,101): dx 2 and dy 1 are not over 2, so it is still a
        // click. At (103,100), StartMove is asked; if it refuses, the next move asks again.
        origin_ = pressPoint_;
        const int dx = point.x() - origin_.x();
        const int dy = point.y() - origin_.y();
        if (std::abs(dx) > kMoveThreshold || std::abs(dy) > kMoveThreshold)
            moving_ = form->StartMove(dx, dy);
    }
}

void TLumDesigner::LeftUp(TCustomLumDesignForm* form, TControl* control, const TMessage& message)
{
    TCustomLumForm* main = LumMainForm();
    // pressed_ is cleared first. wasPressed tells a release that ends a press seen here from a
    // stray release.
    const bool wasPressed = pressed_;
    pressed_ = false;
    const QPoint point = ScreenPoint(message);
    if (resizing_) {
        resizing_ = false;
        TGrabHandle* handle = form->SelList().ResizingHandle();
        // The form is marked modified only when EndResize reports a change.
        if (handle && handle->EndResize())
            NotifyModified();
        if (main)
            main->UpdatePropertyPanel();
    } else if (bandDrawn_) {
        EndRubberBand(form);
    } else if (insertMode_ && wasPressed) {
        Insert(form, control, message);
    } else if (moving_) {
        // Drop gets the total offset. A release back at the press point drops without marking a
        // change.
        form->Drop(point.x() - origin_.x(), point.y() - origin_.y());
        if (point != origin_)
            NotifyModified();
        moving_ = false;
        if (main)
            main->UpdatePropertyPanel();
    } else if (wasPressed) {
        form->ShowHandles();
        if (main)
            main->UpdatePropertyPanel();
    }
    // The modes are reset on every release, whatever the gesture was.
    insertMode_ = false;
    bandMode_ = false;
}

void TLumDesigner::EndRubberBand(TCustomLumDesignForm* form)
{
    // The report is invalidated before bandDrawn_ is cleared, so it repaints without the band.
    InvalidateBand();
    bandDrawn_ = false;
    TCustomQReport* report = bandReport_.Get();
    // Normalized orders the corners, so a band dragged up and to the left, such as
    // (50,40)-(10,10), tests as (10,10)-(50,40).
    const TRect band = band_.Normalized();
    // The lock count wraps the selection changes. On an exception it is released and the drag
    // ended before rethrowing.
    form->IncLockCount();
    try {
        // The band replaces the selection, which is cleared even when the report is gone.
        form->SelList().Clear();
        if (report) {
            // Every printable joins the selection, as with Shift.
            TDesignGestureScope adding(TDesignGesture{CurrentDesignGesture().shift, true});
            // Hits are gathered as weak references before any SelectControl runs; a hit freed
            // meanwhile is skipped. Only printables owned by the form that lie inside the report
            // and meet the band count, touching edges included.
            std::vector<TWeak<TControl>> hits;
            for (int i = 0; i < form->ComponentCount(); ++i)
                if (auto* printable = dynamic_cast<TQRPrintable*>(form->Components(i));
                    printable && report->ContainsControl(printable) && Meets(RectInReport(printable, report), band))
                    hits.emplace_back(printable);
            for (const TWeak<TControl>& hit : hits)
                if (TControl* c = hit.Get())
                    form->SelectControl(c);
        }
        form->ShowHandles();
    } catch (...) {
        form->DecLockCount();
        EndFormDrag(form, true);
        throw;
    }
    form->DecLockCount();
    EndFormDrag(form, true);
}

void TLumDesigner::Insert(TCustomLumDesignForm* form, TControl* control, const TMessage& message)
{
    TCustomLumForm* main = LumMainForm();
    // Insert mode ends here whether or not a control is made.
    insertMode_ = false;
    if (!main)
        return;
    // The new control goes onto the report or band under the mouse, or
    // beside the printable clicked.
    TWinControl* parent = nullptr;
    // A report or band becomes the parent itself; any other control hands over its parent.
    if (IsReport(control) || IsBand(control))
        parent = static_cast<TWinControl*>(control);
    else
        parent = control->Parent();
    if (!parent)
        return;
    // The drop point is given in the parent's client coordinates.
    const TPoint p = parent->ScreenToClient(message.ScreenPos);
    TComponent* created = main->DropPaletteComponent(form, parent, p.X, p.Y);
    TWeak<TComponent> weak(created);
    if (auto* band = dynamic_cast<TQRCustomBand*>(created)) {
        // A band belongs to the report, also when dropped onto another band,
        // and its place is the report's layout, not the click: it takes it
        // at once, on the screen and in what a save writes.
        if (!band->ParentReport())
            if (TCustomQReport* report = ReportOf(parent))
                band->SetParent(report);
        if (TCustomQReport* report = band->ParentReport())
            report->LayoutBands();
        if (DesignSettings().ShowBandNames()) {
            auto* name = new TQRName(band);
            name->SetParent(band);
        }
    }
    NotifyModified();
    // The created component may be null or may have been freed by the steps above.
    if (TComponent* c = weak.Get()) {
        // In design state before it is named: a text control without text
        // shows its name, which gives it its size.
        if (auto* made = dynamic_cast<TControl*>(c))
            TCustomLumDesignForm::SetDesigning(made);
        // The name is the class name without its first letter: TQRLabel gives QRLabel, or QRLabel1
        // if that is taken.
        c->SetName(MakeUniqueName(form, c->ClassName().mid(1)));
        form->Notify(c, kNotifyInsert, QString());
        // The new control takes design input like the rest of the report.
        form->HookDesignEvents();
        // The component is read again through the weak reference, since Notify and
        // HookDesignEvents run in between.
        auto* newControl = dynamic_cast<TControl*>(weak.Get());
        if (newControl && newControl->ControlStyle().Contains(csSetCaption))
            newControl->SetText(newControl->Name());
        // Only a visible custom control becomes the sole selection with handles.
        if (newControl && newControl->Visible() && dynamic_cast<TCustomControl*>(newControl)) {
            form->SelList().Clear();
            form->SelectControl(newControl);
            form->ShowHandles();
        }
    }
    main->UpdatePropertyPanel();
}

void TLumDesigner::RightDown(TCustomLumDesignForm* form, TControl* control, const TMessage& message)
{
    TCustomLumForm* main = LumMainForm();
    TPopupMenu* menu = main ? main->GetDesignPopupMenu() : nullptr;
    if (!menu)
        return;
    // SelectControl may free the control; the weak check stops before it is used.
    TWeak<TControl> weak(control);
    form->SelectControl(control);
    if (!weak)
        return;
    main->SetPopupControl(control);
    // The verbs of the last right-clicked control go with its editor.
    FreeVerbItems();
    editor_ = CreateComponentEditor(control);
    if (editor_) {
        const int n = editor_->GetVerbCount();
        // With no verbs nothing is added, and the menu pops up as it is.
        if (n > 0) {
            editor_->SetComponent(control);
            // Each menu click holds a weak reference, so a click after the editor is replaced does
            // nothing.
            TWeak<TLumComponentEditor> editor(editor_.get());
            // Verb i is item i - 1, a line below the last; the menu owns them.
            const auto add = [&](int index, const QString& caption) {
                auto* item = new TMenuItem(menu);
                item->SetCaption(caption);
                menu->Items()->Insert(index, item);
                verbItems_.emplace_back(item);
                return item;
            };
            // Everything is inserted at 0, from the last verb down. With n = 2 the menu starts
            // ["-"], then [v2, "-"], then [v1, v2, "-"]. Each item's tag is the verb number passed
            // to ExecuteVerb.
            add(0, QStringLiteral("-"));
            for (int i = n; i >= 1; --i) {
                TMenuItem* item = add(0, editor_->GetVerb(i));
                item->SetTag(i);
                item->OnClick = TNotifyEvent::FromFunction([editor](TObject* sender) {
                    auto* clicked = dynamic_cast<TMenuItem*>(sender);
                    if (TLumComponentEditor* e = editor.Get(); e && clicked)
                        e->ExecuteVerb(clicked->Tag());
                });
            }
        }
    }
    const QPoint at = ScreenPoint(message);
    menu->Popup(at.x(), at.y());
}

// ---- the overlay

void TLumDesigner::InvalidateBand()
{
    // The whole report is invalidated, not just the band's rectangle.
    if (TCustomQReport* report = bandReport_.Get())
        report->Invalidate();
}

void TLumDesigner::PaintOverlay(TCanvas& canvas, TWinControl* root)
{
    TCustomLumDesignForm* form = DesignFormOf(root);
    if (!form)
        return;
    form->PaintOverlay(canvas, root);
    TCustomQReport* report = bandReport_.Get();
    // The band is drawn only while a band gesture is active and the painted root contains its
    // report.
    if (!bandDrawn_ || !report || !root->ContainsControl(report))
        return;
    const TRect band = band_.Normalized();
    // The report's origin within root, used to shift band_ out of report coordinates.
    const TPoint o = report == root ? TPoint{0, 0} : report->ClientToParent({0, 0}, root);
    canvas.SaveDC();
    // Clips to the report's area, so any part of the band outside the report is not drawn.
    canvas.SetClipRect(Bounds(o.X, o.Y, report->Width(), report->Height()));
    DrawDesignOutline(canvas, Rect(band.Left + o.X, band.Top + o.Y, band.Right + o.X, band.Bottom + o.Y));
    canvas.RestoreDC();
}

TCursor TLumDesigner::CursorAt(TWinControl* root, TPoint rootPoint)
{
    TCustomLumDesignForm* form = DesignFormOf(root);
    // Without a design form the cursor is the default.
    return form ? form->SelList().CursorAt(rootPoint, root) : crDefault;
}

}  // namespace lum
