/*
 * Registers the global object and its invoke adapter. The adapter adds one script method,
 * showmessage, which shows its single argument as text.
 */
#include "scripting/lum_global.h"

#include "framework/system/ui_services.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"

namespace lum {

LUM_REGISTER(TLumGlobal)
LUM_REGISTER(TLumGlobalInvoke)

bool TLumGlobalInvoke::HasMember(const QString& name) const
{
    return name == QLatin1String("showmessage") || TInvoke::HasMember(name);
}

bool TLumGlobalInvoke::Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result)
{
    // Any access to showmessage other than Put is handled here. A Put on it, and every other name,
    // goes to the base adapter.
    if (name == QLatin1String("showmessage") && kind != TInvokeKind::Put) {
        if (args.size() != 1)
            ThrowVbs(kVbsWrongArguments, name);
        Ui().ShowMessage(VbsToText(args[0]));
        return true;
    }
    return TInvoke::Invoke(kind, name, args, result);
}

}  // namespace lum
