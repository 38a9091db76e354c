// Component editors: per component class, the verbs that head the
// designer's right-click menu. The editor of a control is the one of its
// most derived registered class; of two registrations of one class, the
// newer.
#pragma once

#include "framework/core/component.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace lum {

class TCustomQReport;

class TLumComponentEditor : public TComponent {
    LUM_OBJECT(TLumComponentEditor, TComponent)
public:
    explicit TLumComponentEditor(TComponent* owner);

    // The component the verbs act on; the designer sets it before use.
    TComponent* Component() const { return component_.Get(); }
    void SetComponent(TComponent* component) { component_ = component; }

    // Verbs are numbered from 1.
    virtual int GetVerbCount() { return 0; }
    virtual QString GetVerb(int index) { return {}; }
    virtual void ExecuteVerb(int index) {}

private:
    TWeak<TComponent> component_;
};

// Adds (componentClass, editorClass); a class listed already takes the new
// editor.
void RegisterComponentEditor(const TMetaClass* componentClass, const TMetaClass* editorClass);
// The editor for the component, without owner, or nullptr when no registered
// class fits. Its component is not set yet.
std::unique_ptr<TLumComponentEditor> CreateComponentEditor(TComponent* component);
// The items an editor puts at the top of the designer's popup menu: its
// verbs 1..n, then a separator; nothing without verbs.
QStringList ComponentEditorMenuItems(TLumComponentEditor& editor);
// Empties the registry (tests).
void ResetComponentEditors();

// The report's editor: its one verb applies a label-sheet layout.
class TQReportCompEditor : public TLumComponentEditor {
    LUM_OBJECT(TQReportCompEditor, TLumComponentEditor)
public:
    using TLumComponentEditor::TLumComponentEditor;
    int GetVerbCount() override { return 1; }
    QString GetVerb(int index) override;
    void ExecuteVerb(int index) override;
};

// The label-sheet manager that the report's verb opens: it lets the user
// pick a sheet and applies its layout to the report. Installed by the
// label-sheet manager; while none is, the verb says so.
using TLabelSheetManagerHook = std::function<void(TCustomQReport* report)>;
TLabelSheetManagerHook SetLabelSheetManagerHook(TLabelSheetManagerHook hook);
const TLabelSheetManagerHook& LabelSheetManagerHook();

}  // namespace lum
