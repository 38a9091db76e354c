/*
 * Implements the engine callbacks of one script host, passing name look-ups to the host's dispatch
 * list, turning engine error reports into stored errors with their line text, and sending the
 * script's dialogs to the UI services.
 */
#include "scripting/script_site.h"

#include "framework/system/ui_services.h"
#include "scripting/qr_script.h"

namespace lum {

TVbsResult TQRActiveScriptSite::GetItemInfo(const QString& name, int mask, TVbsRef<IVbsDispatch>* object,
                                            void** typeInfo)
{
    if (object)
        object->Reset();
    if (typeInfo)
        *typeInfo = nullptr;
    if (!(mask & (SCRIPTINFO_IUNKNOWN | SCRIPTINFO_ITYPEINFO)))
        return E_INVALIDARG;
    const TQRDispatchObj& item = script_->GetDispatch(name);
    // The look-up runs whenever the mask is valid, even if only type information was asked for and
    // no object is handed back.
    if ((mask & SCRIPTINFO_IUNKNOWN) && object)
        *object = item.dispatch;
    return S_OK;
}

void TQRActiveScriptSite::OnScriptError(const TVbsScriptError& error)
{
    // The help file and help context are left at their defaults.
    TQRScriptError e;
    e.code = error.code;
    e.source = error.source;
    e.description = error.description;
    e.character = error.character;
    e.line = error.line;
    e.lineText = ScriptLine(script_->Script(), error.line);
    script_->StoreError(e);
}

int TQRActiveScriptSite::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    // The language's button, icon and answer numbers are the message box's.
    return Ui().MessageBox(prompt, title, buttons);
}

std::optional<QString> TQRActiveScriptSite::InputBox(const QString& prompt, const QString& title,
                                                     const QString& defaultText)
{
    return Ui().InputBox(prompt, title, defaultText);
}

}  // namespace lum
