// What a script asks of its host: MsgBox and InputBox through the site, and
// the functions this engine leaves out (Eval, Execute, ExecuteGlobal,
// GetRef, SetLocale, CreateObject, GetObject), which fail with a clear
// error where they are called.
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"
#include "vbscript/interpreter.h"

namespace lum {

namespace {

// Without a site the dialogs answer as closed.
class THeadlessSite final : public IVbsSite {
public:
    void OnScriptError(const TVbsScriptError&) override {}
};

IVbsSite& SiteOf(TVbsBuiltinCall& c)
{
    static THeadlessSite headless;
    return c.in.Site() ? *c.in.Site() : headless;
}

TVbsValue MsgBox(TVbsBuiltinCall& c)
{
    const QString prompt = c.String(0);
    const int32_t buttons = c.Long(1, 0);
    const QString title = c.Has(2) && !c[2].IsNull() ? VbsToText(c[2]) : QString();
    return TVbsValue::Integer(static_cast<int16_t>(SiteOf(c).MsgBox(prompt, buttons, title)));
}

TVbsValue InputBox(TVbsBuiltinCall& c)
{
    const QString prompt = c.String(0);
    const QString title = c.Has(1) && !c[1].IsNull() ? VbsToText(c[1]) : QString();
    const QString value = c.Has(2) && !c[2].IsNull() ? VbsToText(c[2]) : QString();
    const std::optional<QString> answer = SiteOf(c).InputBox(prompt, title, value);
    if (!answer)
        return TVbsValue();  // cancelled: Empty, which reads as ""
    return c.Text(*answer);
}

[[noreturn]] void NotSupported(TVbsBuiltinCall& c)
{
    TVbsError e = VbsRuntimeError(kVbsInvalidCall);
    e.description = QStringLiteral("'%1' is not supported").arg(c.Name());
    throw e;
}

TVbsValue Unsupported(TVbsBuiltinCall& c) { NotSupported(c); }

TVbsValue CreateObject(TVbsBuiltinCall& c) { ThrowVbs(kVbsCannotCreate, c.String(0)); }

TVbsValue GetObject(TVbsBuiltinCall& c) { ThrowVbs(kVbsCannotCreate, c.Has(1) ? c.String(1) : c.String(0)); }

constexpr TVbsBuiltin kBuiltins[] = {
    {"MsgBox", 1, 5, MsgBox},         {"InputBox", 1, 7, InputBox},         {"Eval", 1, 1, Unsupported},
    {"Execute", 1, 1, Unsupported},   {"ExecuteGlobal", 1, 1, Unsupported}, {"GetRef", 1, 1, Unsupported},
    {"SetLocale", 0, 1, Unsupported}, {"CreateObject", 1, 2, CreateObject}, {"GetObject", 0, 2, GetObject},
};

}  // namespace

std::span<const TVbsBuiltin> VbsHostBuiltins() { return kBuiltins; }

}  // namespace lum
