// TQRActiveScriptSite: what the engine of one script host calls back: the
// objects of its named items, its error reports (stored in the host with
// the text of the failing line) and the two dialogs a script may show,
// which go to the program's user-interaction services.
#pragma once

#include "vbscript/dispatch.h"
#include "vbscript/site.h"

namespace lum {

class TQRScript;

constexpr int SCRIPTINFO_IUNKNOWN = 0x1;
constexpr int SCRIPTINFO_ITYPEINFO = 0x2;

class TQRActiveScriptSite : public IVbsSite {
public:
    explicit TQRActiveScriptSite(TQRScript* script) : script_(script) {}

    // The object of a named item the host gave the engine: `object` and
    // `typeInfo` are cleared first; E_INVALIDARG when the mask asks for
    // nothing. The objects carry no type information, so `typeInfo` stays
    // null. Raises EQRDispatchObjectNotFound for a name the host lacks.
    TVbsResult GetItemInfo(const QString& name, int mask, TVbsRef<IVbsDispatch>* object, void** typeInfo);

    void OnScriptError(const TVbsScriptError& error) override;
    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    TQRScript* script_;
};

}  // namespace lum
