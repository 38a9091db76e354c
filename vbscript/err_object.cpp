/*
 * Serves the Err object over the dispatch protocol. Its members are numbered from DISPID_VALUE, so
 * Number is the default member. Reads and writes go to the error state that `state_` points to,
 * and with no state every call returns E_UNEXPECTED. Raise does not return a code: it throws a
 * TVbsError, which VbsInvoke passes on unchanged.
 */
#include "vbscript/err_object.h"

#include "vbscript/conversions.h"
#include "vbscript/interpreter.h"

namespace lum {

namespace {

// The order must match kNames, because GetIDsOfNames returns the array index as the member's id.
enum TMember : TVbsDispId { kNumber = DISPID_VALUE, kDescription, kSource, kHelpFile, kHelpContext, kClear, kRaise };

const char* const kNames[] = {"number", "description", "source", "helpfile", "helpcontext", "clear", "raise"};

}  // namespace

TVbsDispId TVbsErrObject::GetIDsOfNames(const QString& name)
{
    const QString key = name.toLower();
    // The bound 7 is the number of entries in both kNames and TMember.
    for (int i = 0; i < 7; ++i)
        if (key == QLatin1String(kNames[i]))
            return i;
    return DISPID_UNKNOWN;
}

TVbsResult TVbsErrObject::Invoke(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                                 TVbsExcepInfo&)
{
    if (!state_)
        return E_UNEXPECTED;
    TVbsErrState& s = *state_;
    // Either put flag counts as an assignment, so `Set Err.Source = x` is treated like `Err.Source
    // = x`.
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (put) {
        if (args.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        const TVbsValue& v = args[0];
        switch (id) {
        case kNumber: {
            const int32_t n = VbsToLong(v);
            // Numbers 1 to 0xFFFF are stored as the language's full error code. Zero, negatives
            // and larger values are stored as given.
            s.code = n > 0 && n <= 0xFFFF ? VbsErrorCode(n) : n;
            return S_OK;
        }
        case kDescription: s.description = VbsToText(v); return S_OK;
        case kSource: s.source = VbsToText(v); return S_OK;
        case kHelpFile: s.helpFile = VbsToText(v); return S_OK;
        case kHelpContext: s.helpContext = VbsToLong(v); return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }
    switch (id) {
    // Reading Number with arguments still fills `result` but reports a wrong argument count.
    case kNumber: result = TVbsValue::Long(s.Number()); return args.empty() ? S_OK : DISP_E_BADPARAMCOUNT;
    case kDescription: result = TVbsValue::String(s.description); return S_OK;
    case kSource: result = TVbsValue::String(s.source); return S_OK;
    case kHelpFile: result = TVbsValue::String(s.helpFile); return S_OK;
    case kHelpContext: result = TVbsValue::Long(s.helpContext); return S_OK;
    // Clear ignores any arguments it is given.
    case kClear: s.Clear(); return S_OK;
    case kRaise: {
        // Raise number[, source[, description[, helpfile[, helpcontext]]]]
        if (args.empty() || args.size() > 5 || args[0].IsMissing())
            return DISP_E_BADPARAMCOUNT;
        const int32_t n = VbsToLong(args[0]);
        // Raise 0 fails as an invalid call naming Raise, instead of raising error 0.
        if (n == 0)
            ThrowVbs(kVbsInvalidCall, QStringLiteral("Raise"));
        TVbsError e;
        e.code = n > 0 && n <= 0xFFFF ? VbsErrorCode(n) : n;
        // `ours` is true only when the mapping changed the number, for example Raise 5. A number
        // given as a full code keeps its value, so without a description it gets "Unknown runtime
        // error".
        const bool ours = e.code != n;
        e.source = args.size() > 1 && !args[1].IsMissing() ? VbsToText(args[1]) : kVbsRuntimeSource;
        e.description = args.size() > 2 && !args[2].IsMissing() ? VbsToText(args[2])
            : ours                                              ? VbsErrorText(n)
                                                                : QStringLiteral("Unknown runtime error");
        // The throw leaves Invoke, and VbsInvoke's TVbsError handler rethrows it as it is.
        throw e;
    }
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace lum
