/*
 * Script adapters for data sets, string lists, parameter lists and reports. Each Invoke matches
 * its own lower-case member names first and passes everything else on to the base adapter,
 * including writes it does not take. HasMember lists the same names so the script side sees them.
 * Every change to a string list's lines, and to the Tag of the report's owner, is journaled with
 * the active host before it is made.
 */
#include "scripting/data_invoke.h"

#include "engine/model/report.h"
#include "framework/core/properties.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/data/field.h"
#include "framework/data/params.h"
#include "scripting/qr_script.h"
#include "scripting/script_values.h"
#include "scripting/vcl2_dispatch.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"

namespace lum {

// clang-format off
LUM_REGISTER(TDataSetInvoke)
LUM_REGISTER(TStringsInvoke)
LUM_REGISTER(TParamsInvoke)
LUM_REGISTER(TQReportInvoke,
    Prop("CheckSQLParam", &Self::CheckSQLParam, &Self::SetCheckSQLParam))
// clang-format on

namespace {

// The comparison is exact: names arrive lower-case, so every list passed here must be lower-case
// too.
bool OneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Raises the wrong-arguments error unless exactly count arguments are given.
void ExpectArguments(std::span<const TVbsValue> args, size_t count, const QString& name)
{
    if (args.size() != count)
        ThrowVbs(kVbsWrongArguments, name);
}

}  // namespace

// ---- data sets

TDataSet* TDataSetInvoke::DataSet() const { return static_cast<TDataSet*>(Object()); }

bool TDataSetInvoke::HasMember(const QString& name) const
{
    return OneOf(name, {"fieldcount", "field", "eof", "bof", "next", "prior", "prev", "first", "last"}) ||
        TInvoke::HasMember(name);
}

bool TDataSetInvoke::Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result)
{
    if (name == QLatin1String("field")) {
        // Any write to field is refused before its arguments are looked at.
        if (kind == TInvokeKind::Put)
            throw Exception(QStringLiteral("Can't set fields value. The Fields are readonly."));
        ExpectArguments(args, 1, name);
        const TVbsValue& x = args[0];
        // An integral index gives a wrapper of the field object, while any other type is taken as
        // a name and gives the value itself. So field(2) wraps field 2, and field("Total") returns
        // that field's value.
        switch (x.Type()) {
        case TVbsType::Byte:
        case TVbsType::Integer:
        case TVbsType::Long: result = TQRVcl2Dispatch::Wrap(DataSet()->Fields(x.IntegralValue())); break;
        default: result = VariantToScript(DataSet()->FieldByName(VbsToString(x))->Value()); break;
        }
        return true;
    }
    // Past field, every write goes to the base adapter, so eof or next used as a write are not
    // handled here.
    if (kind == TInvokeKind::Put)
        return TInvoke::Invoke(kind, name, args, result);
    if (name == QLatin1String("fieldcount")) {
        result = TVbsValue::Long(DataSet()->FieldCount());
    } else if (name == QLatin1String("eof")) {
        result = TVbsValue::Boolean(DataSet()->Eof());
    } else if (name == QLatin1String("bof")) {
        result = TVbsValue::Boolean(DataSet()->Bof());
    } else if (name == QLatin1String("next")) {
        // The cursor moves leave result untouched, so the script gets no value from them.
        DataSet()->Next();
    } else if (name == QLatin1String("prior") || name == QLatin1String("prev")) {
        DataSet()->Prior();
    } else if (name == QLatin1String("first")) {
        DataSet()->First();
    } else if (name == QLatin1String("last")) {
        DataSet()->Last();
    } else {
        return TInvoke::Invoke(kind, name, args, result);
    }
    return true;
}

// ---- string lists

TStrings* TStringsInvoke::Strings() const { return static_cast<TStrings*>(Object()); }

void TStringsInvoke::BeforeChange(TStrings* strings) const
{
    if (TQRScript* host = TQRScript::Active()) {
        // The whole list is copied, so the undo puts back every line as it was at this call,
        // through Text.
        const QStringList lines = strings->ToStringList();
        host->Journal().Record(strings, QStringLiteral("Text"),
                               [lines](TObject* o) { static_cast<TStrings*>(o)->SetStringList(lines); });
    }
}

bool TStringsInvoke::HasMember(const QString& name) const
{
    return OneOf(name, {"text", "line", "linecount", "add"}) || TInvoke::HasMember(name);
}

bool TStringsInvoke::Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result)
{
    if (name == QLatin1String("text")) {
        TStrings* s = Strings();
        if (kind == TInvokeKind::Put) {
            // The value is converted before BeforeChange, so a conversion that fails journals
            // nothing and leaves the list as it was.
            const QString text = VbsToString(Value(args, name));
            BeforeChange(s);
            s->SetText(text);
        } else {
            result = TVbsValue::String(s->Text());
        }
        return true;
    }
    if (name == QLatin1String("line")) {
        TStrings* s = Strings();
        if (kind == TInvokeKind::Put) {
            // A write of line arrives as two arguments, the index and then the value; a read takes
            // the index alone.
            ExpectArguments(args, 2, name);
            const int index = VbsToLong(args[0]);
            const QString text = VbsToString(args[1]);
            BeforeChange(s);
            s->Put(index, text);
        } else {
            ExpectArguments(args, 1, name);
            result = TVbsValue::String(s->Get(VbsToLong(args[0])));
        }
        return true;
    }
    if (name == QLatin1String("linecount") && kind != TInvokeKind::Put) {
        result = TVbsValue::Long(Strings()->Count());
        return true;
    }
    if (name == QLatin1String("add") && kind != TInvokeKind::Put) {
        ExpectArguments(args, 1, name);
        TStrings* s = Strings();
        const QString text = VbsToString(args[0]);
        BeforeChange(s);
        // add returns the index the list gave the new line.
        result = TVbsValue::Long(s->Add(text));
        return true;
    }
    return TInvoke::Invoke(kind, name, args, result);
}

// ---- parameters

bool TParamsInvoke::HasMember(const QString& name) const
{
    return name == QLatin1String("parambyname") || TInvoke::HasMember(name);
}

bool TParamsInvoke::Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result)
{
    if (name == QLatin1String("parambyname") && kind != TInvokeKind::Put) {
        ExpectArguments(args, 1, name);
        // The name is matched by FindParam, and its result is wrapped as it comes.
        result = TQRVcl2Dispatch::Wrap(static_cast<TParams*>(Object())->FindParam(VbsToString(args[0])));
        return true;
    }
    return TInvoke::Invoke(kind, name, args, result);
}

// ---- report

bool TQReportInvoke::CheckSQLParam() const
{
    const TComponent* owner = static_cast<TComponent*>(Object())->Owner();
    // A report without an owner reads as not asking.
    return owner && (owner->Tag() & kAskSqlParamsTag) != 0;
}

void TQReportInvoke::SetCheckSQLParam(bool ask)
{
    TComponent* owner = static_cast<TComponent*>(Object())->Owner();
    if (!owner)
        return;
    if (TQRScript* host = TQRScript::Active())
        host->Journal().RecordProperty(owner, *GetPropInfo(owner, QStringLiteral("Tag")));
    // Only bit 0x20 changes: a Tag of 0x05 becomes 0x25 when asked, and 0x25 goes back to 0x05
    // when not.
    owner->SetTag(ask ? owner->Tag() | kAskSqlParamsTag : owner->Tag() & ~kAskSqlParamsTag);
}

}  // namespace lum
