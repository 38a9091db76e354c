/*
 * Keeps one registry for the whole program that pairs component classes with editor classes, makes
 * the editor a component gets, turns an editor's verbs into popup items, and holds the hook that
 * the report editor's verb calls. RegisterComponentEditor drops unfit pairs before they reach the
 * registry, and the registry's placement and same-class rules decide which pair Find returns.
 * CreateComponentEditor makes an editor with no owner and no component, so the caller must set the
 * component before calling verbs. The label-sheet hook lives in a function-local static and can be
 * swapped at any time.
 */
#include "designer/component_editors.h"

#include "document/translation.h"
#include "engine/model/report.h"
#include "framework/core/per_class_registry.h"
#include "framework/core/properties.h"
#include "framework/system/ui_services.h"

namespace lum {

LUM_REGISTER(TLumComponentEditor)
LUM_REGISTER(TQReportCompEditor)

namespace {

struct TEditorPair {
    const TMetaClass* objectClass;
    const TMetaClass* editorClass;
};

// Of two registrations of one class the newer one answers.
using TEditorRegistry = TPerClassRegistry<TEditorPair, TClassPlacement::MostDerivedFirst, TSameClass::NewestWins>;

// Function-local static, built on its first call whatever the order of static initialisation.
TEditorRegistry& Editors()
{
    static TEditorRegistry editors;
    return editors;
}

TLabelSheetManagerHook& SheetHook()
{
    static TLabelSheetManagerHook hook;
    return hook;
}

}  // namespace

TLumComponentEditor::TLumComponentEditor(TComponent* owner) : TComponent(owner) {}

void RegisterComponentEditor(const TMetaClass* componentClass, const TMetaClass* editorClass)
{
    // Every component is a persistent: an editor for the persistent or its
    // ancestors would answer for everything, and none is taken.
    if (!componentClass || !editorClass || !editorClass->InheritsFrom(TLumComponentEditor::StaticClass()) ||
        !componentClass->InheritsFrom(TPersistent::StaticClass()) || componentClass == TPersistent::StaticClass())
        return;
    // With NewestWins, a second Add for the same class replaces the first editor.
    Editors().Add({componentClass, editorClass});
}

std::unique_ptr<TLumComponentEditor> CreateComponentEditor(TComponent* component)
{
    if (!component)
        return nullptr;
    const TEditorPair* best = Editors().Find(component);
    // An editor class that cannot be created yields nullptr rather than an editor.
    if (!best || !best->editorClass->CanCreate())
        return nullptr;
    // The static_cast rests on RegisterComponentEditor accepting only descendants of
    // TLumComponentEditor.
    return std::unique_ptr<TLumComponentEditor>(static_cast<TLumComponentEditor*>(best->editorClass->Create(nullptr)));
}

QStringList ComponentEditorMenuItems(TLumComponentEditor& editor)
{
    QStringList items;
    const int n = editor.GetVerbCount();
    // Verbs start at 1: an editor with two verbs gives verb 1, verb 2, then "-".
    for (int i = 1; i <= n; ++i)
        items << editor.GetVerb(i);
    if (n > 0)
        items << QStringLiteral("-");
    return items;
}

void ResetComponentEditors() { Editors().Clear(); }

QString TQReportCompEditor::GetVerb(int index) { return index == 1 ? LngText(33634) : QString(); }

void TQReportCompEditor::ExecuteVerb(int index)
{
    auto* report = dynamic_cast<TCustomQReport*>(Component());
    if (index != 1 || !report)
        return;
    // An empty std::function tests false, so the message shows until a manager installs a hook.
    if (const TLabelSheetManagerHook& hook = SheetHook())
        hook(report);
    else
        Ui().ShowMessage(QStringLiteral("The label sheet manager is not installed"));
}

TLabelSheetManagerHook SetLabelSheetManagerHook(TLabelSheetManagerHook hook)
{
    // The current hook is moved out before the new one is stored, and it is returned so the caller
    // can put it back later.
    TLabelSheetManagerHook old = std::move(SheetHook());
    SheetHook() = std::move(hook);
    return old;
}

const TLabelSheetManagerHook& LabelSheetManagerHook() { return SheetHook(); }

}  // namespace lum
