#include "designer/component_editors.h"

#include "document/translation.h"
#include "engine/model/report.h"
#include "framework/core/properties.h"
#include "framework/system/ui_services.h"

#include <vector>

namespace lum {

LUM_REGISTER(TLumComponentEditor)
LUM_REGISTER(TQReportCompEditor)

namespace {

struct TEditorPair {
    const TMetaClass* componentClass;
    const TMetaClass* editorClass;
};

std::vector<TEditorPair>& Editors()
{
    static std::vector<TEditorPair> editors;
    return editors;
}

TLabelSheetManagerHook& SheetHook()
{
    static TLabelSheetManagerHook hook;
    return hook;
}

// How far a class stands below the root of the class tree.
int Depth(const TMetaClass* meta)
{
    int depth = 0;
    for (; meta; meta = meta->ClassParent())
        ++depth;
    return depth;
}

}  // namespace

TLumComponentEditor::TLumComponentEditor(TComponent* owner) : TComponent(owner) {}

void RegisterComponentEditor(const TMetaClass* componentClass, const TMetaClass* editorClass)
{
    if (!componentClass || !editorClass || !editorClass->InheritsFrom(TLumComponentEditor::StaticClass()))
        return;
    Editors().insert(Editors().begin(), {componentClass, editorClass});
}

std::unique_ptr<TLumComponentEditor> CreateComponentEditor(TComponent* component)
{
    if (!component)
        return nullptr;
    // Of equal classes the newest registration, which stands first, wins:
    // a later one must be strictly more derived.
    const TEditorPair* best = nullptr;
    int bestDepth = Depth(TPersistent::StaticClass());
    for (const TEditorPair& pair : Editors()) {
        if (!component->InheritsFrom(pair.componentClass))
            continue;
        const int depth = Depth(pair.componentClass);
        if (depth > bestDepth) {
            best = &pair;
            bestDepth = depth;
        }
    }
    if (!best || !best->editorClass->CanCreate())
        return nullptr;
    return std::unique_ptr<TLumComponentEditor>(static_cast<TLumComponentEditor*>(best->editorClass->Create(nullptr)));
}

QStringList ComponentEditorMenuItems(TLumComponentEditor& editor)
{
    QStringList items;
    const int n = editor.GetVerbCount();
    for (int i = 1; i <= n; ++i)
        items << editor.GetVerb(i);
    if (n > 0)
        items << QStringLiteral("-");
    return items;
}

void ResetComponentEditors() { Editors().clear(); }

QString TQReportCompEditor::GetVerb(int index) { return index == 1 ? LngText(33634) : QString(); }

void TQReportCompEditor::ExecuteVerb(int index)
{
    auto* report = dynamic_cast<TCustomQReport*>(Component());
    if (index != 1 || !report)
        return;
    if (const TLabelSheetManagerHook& hook = SheetHook())
        hook(report);
    else
        Ui().ShowMessage(QStringLiteral("The label sheet manager is not installed"));
}

TLabelSheetManagerHook SetLabelSheetManagerHook(TLabelSheetManagerHook hook)
{
    TLabelSheetManagerHook old = std::move(SheetHook());
    SheetHook() = std::move(hook);
    return old;
}

const TLabelSheetManagerHook& LabelSheetManagerHook() { return SheetHook(); }

}  // namespace lum
