// The adapters of the data classes and the report: a data set's fields and
// cursor, the lines of a string list, a query's parameters by name, and
// whether a report asks for its query parameters before it runs.
#pragma once

#include "scripting/invoke.h"

namespace lum {

class TDataSet;
class TParams;
class TQReport;
class TStrings;

// fieldcount; field(i) a wrapper of field i, field(name) that field's
// value, never written; eof, bof; next, prior (or prev), first, last.
class TDataSetInvoke : public TInvoke {
    LUM_OBJECT(TDataSetInvoke, TInvoke)
public:
    using TInvoke::TInvoke;
    bool HasMember(const QString& name) const override;
    bool Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result) override;

private:
    TDataSet* DataSet() const;
};

// text (read and write), line(i) (read; written as line(i, value)),
// linecount, add(s).
class TStringsInvoke : public TInvoke {
    LUM_OBJECT(TStringsInvoke, TInvoke)
public:
    using TInvoke::TInvoke;
    bool HasMember(const QString& name) const override;
    bool Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result) override;

private:
    TStrings* Strings() const;
    // Journals the lines before the first change a run makes.
    void BeforeChange(TStrings* strings) const;
};

// parambyname(name): a wrapper of that parameter, Empty when there is none.
class TParamsInvoke : public TInvoke {
    LUM_OBJECT(TParamsInvoke, TInvoke)
public:
    using TInvoke::TInvoke;
    bool HasMember(const QString& name) const override;
    bool Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result) override;
};

// CheckSQLParam: bit 0x20 of the Tag of the report's owner (its form),
// which asks for the query parameters before the report runs.
class TQReportInvoke : public TInvoke {
    LUM_OBJECT(TQReportInvoke, TInvoke)
public:
    using TInvoke::TInvoke;
    bool CheckSQLParam() const;
    void SetCheckSQLParam(bool ask);
};

constexpr int kAskSqlParamsTag = 0x20;

}  // namespace lum
