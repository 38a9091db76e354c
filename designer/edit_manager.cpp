/*
 * Keeps one program-wide list of editor registrations, each pairing a component class with a panel
 * class name and a factory, and answers lookups over it. RegisterLumEditor appends to the list and
 * registers the class; FindLumEditor compares class pointers exactly. GetLumEditorClassNames and
 * CreateLumEditors walk the list in registration order. TLumList::IndexOf searches its entries by
 * component.
 */
#include "designer/edit_manager.h"

#include "framework/core/strings.h"

namespace lum {

TLumEditManager& TLumEditManager::Instance()
{
    static TLumEditManager manager;
    return manager;
}

void TLumEditManager::Register(const TMetaClass* componentClass, const QString& panelClassName,
                               TLumEditPanelFactory create)
{
    // A duplicate class is appended too; Find returns the earlier registration.
    items_.push_back(std::make_unique<TLumEditInfo>(componentClass, panelClassName, std::move(create)));
}

const TLumEditInfo* TLumEditManager::Find(const TMetaClass* componentClass) const
{
    // A linear scan in which the first match wins.
    for (const auto& info : items_)
        if (info->componentClass == componentClass)
            return info.get();
    return nullptr;
}

void RegisterLumEditor(const TMetaClass* componentClass, const QString& panelClassName, TLumEditPanelFactory create)
{
    TLumEditManager::Instance().Register(componentClass, panelClassName, std::move(create));
    RegisterClass(componentClass);
}

const TLumEditInfo* FindLumEditor(const TMetaClass* componentClass)
{
    return TLumEditManager::Instance().Find(componentClass);
}

void GetLumEditorClassNames(TStrings* list)
{
    if (!list)
        return;
    list->Clear();
    const TLumEditManager& manager = TLumEditManager::Instance();
    for (int i = 0; i < manager.Count(); ++i)
        list->AddObject(manager.Items(i).componentClass->ClassName(), const_cast<TLumEditInfo*>(&manager.Items(i)));
}

std::vector<QObject*> CreateLumEditors(QObject* parent)
{
    std::vector<QObject*> panels;
    const TLumEditManager& manager = TLumEditManager::Instance();
    for (int i = 0; i < manager.Count(); ++i)
        if (const TLumEditInfo& info = manager.Items(i); info.create)
            if (QObject* panel = info.create(parent))
                panels.push_back(panel);
    return panels;
}

void ResetLumEditors() { TLumEditManager::Instance().Clear(); }

int TLumList::IndexOf(const TComponent* component) const
{
    // A null component never matches. An entry whose component is gone reads as null, so it cannot
    // match either. The first matching entry is returned.
    if (!component)
        return -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].component.Get() == component)
            return static_cast<int>(i);
    return -1;
}

}  // namespace lum
