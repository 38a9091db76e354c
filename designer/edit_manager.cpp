#include "designer/edit_manager.h"

#include "framework/core/object.h"

namespace lum {

namespace {

std::vector<TLumEditInfo>& Registry()
{
    static std::vector<TLumEditInfo> registry;
    return registry;
}

}  // namespace

void RegisterLumEditor(const TMetaClass* componentClass, const QString& panelClassName, TLumEditPanelFactory create)
{
    Registry().push_back({componentClass, panelClassName, std::move(create)});
    RegisterClass(componentClass);
}

const TLumEditInfo* FindLumEditor(const TMetaClass* componentClass)
{
    for (const TLumEditInfo& info : Registry())
        if (info.componentClass == componentClass)
            return &info;
    return nullptr;
}

const std::vector<TLumEditInfo>& LumEditors() { return Registry(); }

std::vector<QObject*> CreateLumEditors(QObject* parent)
{
    std::vector<QObject*> panels;
    for (const TLumEditInfo& info : Registry())
        if (QObject* panel = info.create ? info.create(parent) : nullptr)
            panels.push_back(panel);
    return panels;
}

void ResetLumEditors() { Registry().clear(); }

}  // namespace lum
