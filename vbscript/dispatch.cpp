/*
 * Turns calls on protocol objects into the language's runtime errors. VbsInvoke runs an object's
 * Invoke and converts any C++ exception that escapes it into a TVbsError coded DISP_E_EXCEPTION. A
 * failing result code goes through ThrowFailure, which maps it to a language error naming the
 * member. VbsMemberId does the same for name lookup, and VbsDefaultValue reads DISPID_VALUE
 * through VbsInvoke. On failure every helper here throws rather than returning a code.
 */
#include "vbscript/dispatch.h"

#include "framework/core/exceptions.h"
#include "vbscript/errors.h"
#include "vbscript/value.h"

#include <exception>

namespace lum {

namespace {

// The language's error for a failed call.
[[noreturn]] void ThrowFailure(TVbsResult r, const TVbsExcepInfo& excep, const QString& name)
{
    // Known dispatch codes map to fixed language errors. DISP_E_EXCEPTION builds the error from
    // what the object put in `excep`. Any other failing code keeps its own value, with the
    // standard text for its number.
    switch (r) {
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME: ThrowVbs(kVbsNoSuchMember, name);
    case DISP_E_BADPARAMCOUNT: ThrowVbs(kVbsWrongArguments, name);
    case DISP_E_TYPEMISMATCH: ThrowVbs(kVbsTypeMismatch, name);
    case DISP_E_PARAMNOTOPTIONAL:
    case DISP_E_PARAMNOTFOUND: ThrowVbs(kVbsArgumentNotOptional, name);
    case DISP_E_OVERFLOW: ThrowVbs(kVbsOverflow, name);
    case DISP_E_BADINDEX: ThrowVbs(kVbsSubscript, name);
    case E_NOTIMPL: ThrowVbs(kVbsNoSuchAction, name);
    case DISP_E_EXCEPTION: {
        TVbsError e;
        // An object that reports DISP_E_EXCEPTION but leaves `excep.code` at 0 still yields a
        // non-zero code, so Err.Number is never 0 for a failure.
        e.code = excep.code ? excep.code : DISP_E_EXCEPTION;
        // The mask keeps the top 16 bits, so a code like 0x800A0005 matches. The error is rebuilt
        // by VbsRuntimeError from its number, which gives it the language's own source and text
        // before the object's texts are applied.
        if ((static_cast<uint32_t>(e.code) & 0xFFFF0000u) == 0x800A0000u) {
            // The object raised one of the language's own errors.
            e = VbsRuntimeError(VbsErrorNumber(e.code));
        }
        // Texts the object supplied win. Only texts still empty fall back to the runtime source
        // and the standard text for the number.
        if (!excep.source.isEmpty())
            e.source = excep.source;
        if (!excep.description.isEmpty())
            e.description = excep.description;
        if (e.source.isEmpty())
            e.source = kVbsRuntimeSource;
        if (e.description.isEmpty())
            e.description = VbsErrorText(VbsErrorNumber(e.code));
        throw e;
    }
    default: {
        TVbsError e;
        e.code = r;
        e.source = kVbsRuntimeSource;
        e.description = VbsErrorText(VbsErrorNumber(r));
        throw e;
    }
    }
}

// A host exception carries only a message, so that message serves as both source and description.
[[noreturn]] void ThrowHostException(const QString& message)
{
    TVbsError e;
    e.code = DISP_E_EXCEPTION;
    e.source = message;
    e.description = message;
    throw e;
}

}  // namespace

void VbsInvoke(IVbsDispatch* object, TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
               const QString& name)
{
    TVbsExcepInfo excep;
    TVbsResult r = S_OK;
    // Clearing the result keeps the interface's promise that `result` is Empty when Invoke starts.
    result.Clear();
    try {
        r = object->Invoke(id, flags, args, result, excep);
    } catch (const TVbsError&) {
        throw;  // an object of ours that runs script code passes its error on
    } catch (const Exception& e) {
        ThrowHostException(e.Message());
    } catch (const std::exception& e) {
        ThrowHostException(QString::fromUtf8(e.what()));
    } catch (...) {
        // An exception with no type to read gets a message naming the member instead.
        ThrowHostException(QStringLiteral("Unknown exception in '%1'").arg(name));
    }
    if (VbsFailed(r)) {
        // A value the object wrote before failing is dropped, so the caller never sees it next to
        // the thrown error.
        result.Clear();
        ThrowFailure(r, excep, name);
    }
    if (result.IsRef())
        result = TVbsValue(result.Deref());  // an object must not hand out our slots
}

TVbsDispId VbsMemberId(IVbsDispatch* object, const QString& name)
{
    TVbsDispId id = DISPID_UNKNOWN;
    try {
        id = object->GetIDsOfNames(name);
    } catch (const Exception& e) {
        ThrowHostException(e.Message());
    } catch (const std::exception& e) {
        ThrowHostException(QString::fromUtf8(e.what()));
    } catch (...) {
        // An unknown exception during lookup counts as "no such name", so it ends in the
        // no-such-member error below rather than a host exception.
        id = DISPID_UNKNOWN;
    }
    if (id == DISPID_UNKNOWN)
        ThrowVbs(kVbsNoSuchMember, name);
    return id;
}

TVbsValue VbsDefaultValue(IVbsDispatch* object)
{
    if (!object)
        ThrowVbs(kVbsObjectNotSet);
    // Held for the call: the object may run script code that drops the
    // variable it came from.
    const TVbsRef<IVbsDispatch> keep(object);
    TVbsValue result;
    // Both GET and METHOD are passed so that an object answers whether its default member is a
    // property or a method. The empty name leaves the member unnamed in error texts.
    VbsInvoke(object, DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, result, QString());
    if (result.IsObject())
        ThrowVbs(kVbsNoSuchMember);  // a default value must be a value
    return result;
}

}  // namespace lum
