/*
 * Provides the lookup tables that binding uses to find built-in functions and constants by
 * lower-case name. It also implements the typed argument access of a built-in call. Each typed
 * accessor returns its default when the argument is absent or left out. It raises the invalid-null
 * error, naming the built-in, when the argument is Null, and otherwise converts the value.
 */
#include "vbscript/builtins.h"

#include "vbscript/conversions.h"
#include "vbscript/errors.h"
#include "vbscript/interpreter.h"

#include <QHash>

namespace lum {

namespace {

struct TTables {
    QHash<QString, const TVbsBuiltin*> functions;
    QHash<QString, const TVbsValue*> constants;
};

const TTables& Tables()
{
    // The static local is built once, on the first lookup. Keys are lower-cased so that a bound
    // name's key matches; if two families register one name, the later insert replaces the earlier
    // one.
    static const TTables tables = [] {
        TTables t;
        for (auto family : {VbsStringBuiltins(), VbsConversionBuiltins(), VbsMathBuiltins(), VbsArrayBuiltins(),
                            VbsInspectionBuiltins(), VbsDateBuiltins(), VbsFormatBuiltins(), VbsHostBuiltins()})
            for (const TVbsBuiltin& b : family)
                t.functions.insert(QString::fromLatin1(b.name).toLower(), &b);
        for (const TVbsConstant& c : VbsConstants())
            t.constants.insert(QString::fromLatin1(c.name).toLower(), &c.value);
        return t;
    }();
    return tables;
}

}  // namespace

const TVbsBuiltin* VbsFindBuiltin(const QString& key) { return Tables().functions.value(key, nullptr); }

const TVbsValue* VbsFindConstant(const QString& key) { return Tables().constants.value(key, nullptr); }

// Worked example: "abc" against "ABC" gives 0 with text set; without it the first characters
// differ ('a' is 97, 'A' is 65), so 1. Any compare result is narrowed to -1, 0 or 1.
int VbsCompareText(const QString& a, const QString& b, bool text)
{
    const int c = a.compare(b, text ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool TVbsBuiltinCall::AnyNull(int n) const
{
    // The count is bounded by the arguments actually given, so n may exceed Count.
    for (int i = 0; i < n && i < Count(); ++i)
        if (args_[i]->IsNull())
            return true;
    return false;
}

int32_t TVbsBuiltinCall::Long(int i, int32_t absent) const
{
    if (!Has(i))
        return absent;
    if (args_[i]->IsNull())
        ThrowVbs(kVbsInvalidNull, Name());
    return VbsToLong(*args_[i]);
}

double TVbsBuiltinCall::Double(int i) const
{
    // Unlike the other accessors this one has no default parameter; an absent argument is 0.
    if (!Has(i))
        return 0;
    if (args_[i]->IsNull())
        ThrowVbs(kVbsInvalidNull, Name());
    return VbsToDouble(*args_[i]);
}

QString TVbsBuiltinCall::String(int i, const QString& absent) const
{
    if (!Has(i))
        return absent;
    if (args_[i]->IsNull())
        ThrowVbs(kVbsInvalidNull, Name());
    return VbsToString(*args_[i]);
}

bool TVbsBuiltinCall::Boolean(int i, bool absent) const
{
    if (!Has(i))
        return absent;
    if (args_[i]->IsNull())
        ThrowVbs(kVbsInvalidNull, Name());
    return VbsToBoolean(*args_[i]);
}

bool TVbsBuiltinCall::TextCompare(int i) const
{
    // An absent compare argument is 0, binary; a negative one is an invalid call; any other value
    // but 1, such as 2, also means binary.
    const int32_t mode = Long(i, 0);
    if (mode < 0)
        Invalid();
    return mode == 1;
}

QString TVbsBuiltinCall::Name() const { return QString::fromLatin1(fn.name); }

void TVbsBuiltinCall::Invalid() const { ThrowVbs(kVbsInvalidCall, Name()); }

void TVbsBuiltinCall::CheckLength(int64_t length) const
{
    // A length equal to the limit is still allowed; only a longer one raises out of memory.
    if (length > in.Limits().maxStringLength)
        ThrowVbs(kVbsOutOfMemory, Name());
}

TVbsValue TVbsBuiltinCall::Text(QString s) const
{
    CheckLength(s.size());
    return TVbsValue::String(std::move(s));
}

}  // namespace lum
