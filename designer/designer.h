// The designer object: the one form designer the main window holds and every
// design form shares. TCustomLumDesigner answers what a form under design and
// its components ask (names, paths, field names, the modified mark);
// TLumDesigner also takes the mouse and keys of every control in design state
// and turns them into selection, rubber band, moves, resizing by the grab
// handles, insertion from the palette and the right-click menu.
//
// TLumDesigner's mouse state (moved only by IsDesignMsg):
//   - idle: pressed_ false; nothing of the others set.
//   - pressed_: the left button went down over a design form; cleared at the
//     release. At the press the gesture is fixed: insertMode_ (a palette class
//     was chosen) or bandMode_ (Ctrl held and no insert), else a plain press
//     that may become a move.
//   - bandDrawn_: bandMode_ and the first move happened; band_ is the
//     rectangle in the report's client coordinates and shows in the overlay.
//   - moving_: the form's StartMove accepted the gesture; the moves go to
//     DragMove, the release to Drop.
//   - resizing_: the press met a grab handle that accepted BeginResize.
// At most one of bandDrawn_, moving_, resizing_ and insertMode_ is set.
#pragma once

#include "framework/controls/control_host.h"
#include "framework/controls/menus.h"
#include "framework/core/component.h"

#include <QPoint>
#include <QStringList>

#include <memory>
#include <vector>

namespace lum {

class TCustomForm;
class TCustomLumDesignForm;
class TCustomQReport;
class TLumComponentEditor;
class TStrings;

class TCustomLumDesigner : public IQRDesigner2 {
public:
    TCustomLumDesigner() = default;
    ~TCustomLumDesigner() override;

    TComponent* Root() const override { return root_.Get(); }
    void SetRoot(TComponent* root) override;
    // Whether the root is a control (a form) rather than a data module.
    bool IsControl() const { return isControl_; }

    bool IsDesignMsg(TControl* control, TMessage& message) override { return false; }
    void Modified() override;
    void Notification(TComponent* component, TOperation operation) override {}
    void PaintGrid() override {}
    void ValidateRename(TComponent* component, const QString& curName, const QString& newName) override {}
    QString UniqueName(const QString& baseName) override;
    void ClearModified() override;
    QString GetComponentPath(TComponent* component) override;
    void ForwardToRoot(const TMetaClass* componentClass, const TComponentPathProc& proc) override;
    void GetFieldNames(TStrings* list) override;

private:
    TWeak<TComponent> root_;
    bool isControl_ = false;
};

class TLumDesigner : public TCustomLumDesigner {
public:
    TLumDesigner();
    ~TLumDesigner() override;

    bool IsDesignMsg(TControl* control, TMessage& message) override;
    // Tells the owner design form of a renamed component (kind 2).
    void ValidateRename(TComponent* component, const QString& curName, const QString& newName) override;
    void GetFieldNames(TStrings* list) override;
    // The active design form is marked modified.
    void NotifyModified();

    // The design form's outlines and handles, then the rubber band.
    void PaintOverlay(TCanvas& canvas, TWinControl* root) override;
    TCursor CursorAt(TWinControl* root, TPoint rootPoint) override;

    // The gesture, for tests and the overlay.
    bool Pressed() const { return pressed_; }
    bool Moving() const { return moving_; }
    bool RubberBandDrawn() const { return bandDrawn_; }
    // In the report's client coordinates, not normalised.
    TRect RubberBand() const { return band_; }
    TLumComponentEditor* ComponentEditor() const { return editor_.get(); }

private:
    void HandleKey(TCustomLumDesignForm* form, const TMessage& message);
    void HandleMouse(TCustomLumDesignForm* form, TControl* control, TMessage& message);
    void LeftDown(TCustomLumDesignForm* form, TControl* control, const TMessage& message);
    void MouseMove(TCustomLumDesignForm* form, TControl* control, const TMessage& message);
    void LeftUp(TCustomLumDesignForm* form, TControl* control, const TMessage& message);
    void RightDown(TCustomLumDesignForm* form, TControl* control, const TMessage& message);
    void EndRubberBand(TCustomLumDesignForm* form);
    void Insert(TCustomLumDesignForm* form, TControl* control, const TMessage& message);
    void InvalidateBand();

    int busy_ = 0;  // mouse messages being handled
    bool pressed_ = false;
    bool bandMode_ = false;
    bool bandDrawn_ = false;
    bool moving_ = false;
    bool resizing_ = false;
    bool insertMode_ = false;
    QPoint pressPoint_;  // screen
    QPoint origin_;      // screen
    TRect band_;
    TWeak<TCustomQReport> bandReport_;
    std::unique_ptr<TLumComponentEditor> editor_;
    // The verbs of the last right-clicked control's editor, put on the
    // main window's menu for the while; they go with the next right click
    // or the designer.
    std::vector<TWeak<TMenuItem>> verbItems_;
    void FreeVerbItems();
};

// baseName when owner has no component of that name, else baseName followed
// by the first free number from 1.
QString MakeUniqueName(const TComponent* owner, const QString& baseName);

// Collects (name, component) of the components a designer lists, leaving out
// one of them.
class THlpComp {
public:
    THlpComp(TStrings* list, const TComponent* exclude) : list_(list), exclude_(exclude) {}
    void Add(const QString& path, TComponent* component);

private:
    TStrings* list_;
    const TComponent* exclude_;
};

// The names (with their components) of the components of a class that
// form's designer reaches, optionally clearing list first and leaving out
// exclude; nothing when the form has no form designer.
void GetComponentNames(const TCustomForm* form, TStrings* list, const TMetaClass* componentClass, bool clear,
                       const TComponent* exclude = nullptr);
// The field names form's designer reaches; nothing without one.
void GetFormFieldNames(const TCustomForm* form, TStrings* list);

}  // namespace lum
