// The global object every script reaches as "QRGLOBAL", whose members are
// also global names: showmessage, and getinstance creating objects with no
// owner (each dies with the script's last reference to it).
#pragma once

#include "framework/core/component.h"
#include "scripting/invoke.h"

namespace lum {

class TLumGlobal : public TComponent {
    LUM_OBJECT(TLumGlobal, TComponent)
public:
    using TComponent::TComponent;
};

// showmessage(text): a message box with OK.
class TLumGlobalInvoke : public TInvoke {
    LUM_OBJECT(TLumGlobalInvoke, TInvoke)
public:
    using TInvoke::TInvoke;
    TComponent* GetOwnerComponent() const override { return nullptr; }
    bool HasMember(const QString& name) const override;
    bool Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result) override;
};

}  // namespace lum
