// The language's built-in functions and constants, found by name when the
// script is bound. Each family registers itself (builtins_*.cpp).
#pragma once

#include "vbscript/value.h"

#include <QString>

#include <span>
#include <vector>

namespace lum {

class TVbsInterp;
struct TVbsBuiltin;

// One call of a built-in: its evaluated arguments and typed access to them.
// An argument that is absent or left out ("f(1, , 3)") counts as missing.
//
// The arguments are the script's variables themselves where an argument is
// one (built-ins only read them), which spares copying texts and arrays.
class TVbsBuiltinCall {
public:
    TVbsBuiltinCall(TVbsInterp& interp, const TVbsBuiltin& builtin, std::span<const TVbsValue* const> args)
        : in(interp), fn(builtin), args_(args)
    {}

    int Count() const { return static_cast<int>(args_.size()); }
    bool Has(int i) const { return i < Count() && !args_[i]->IsMissing(); }
    const TVbsValue& operator[](int i) const { return *args_[i]; }
    // True when any of the first n present arguments is Null.
    bool AnyNull(int n) const;

    // Typed arguments with the default used when absent.
    int32_t Long(int i, int32_t absent = 0) const;
    double Double(int i) const;
    QString String(int i, const QString& absent = QString()) const;
    bool Boolean(int i, bool absent = false) const;
    // A compare argument: 0 binary, 1 text.
    bool TextCompare(int i) const;

    // The built-in's name, for error texts.
    QString Name() const;
    // Error 5 naming the built-in.
    [[noreturn]] void Invalid() const;
    // A string that respects the string-length limit (error 7 past it).
    TVbsValue Text(QString s) const;
    void CheckLength(int64_t length) const;

    TVbsInterp& in;
    const TVbsBuiltin& fn;

private:
    std::span<const TVbsValue* const> args_;
};

using TVbsBuiltinFn = TVbsValue (*)(TVbsBuiltinCall& call);

struct TVbsBuiltin {
    const char* name;
    int minArgs;
    int maxArgs;
    TVbsBuiltinFn fn;
};

struct TVbsConstant {
    const char* name;
    TVbsValue value;
};

// Each family's table.
std::span<const TVbsBuiltin> VbsStringBuiltins();
std::span<const TVbsBuiltin> VbsConversionBuiltins();
std::span<const TVbsBuiltin> VbsMathBuiltins();
std::span<const TVbsBuiltin> VbsArrayBuiltins();
std::span<const TVbsBuiltin> VbsInspectionBuiltins();
std::span<const TVbsBuiltin> VbsDateBuiltins();
std::span<const TVbsBuiltin> VbsFormatBuiltins();
std::span<const TVbsBuiltin> VbsHostBuiltins();
const std::vector<TVbsConstant>& VbsConstants();

// Lookups by lower-case name; null when the language has none.
const TVbsBuiltin* VbsFindBuiltin(const QString& key);
const TVbsValue* VbsFindConstant(const QString& key);

// The text compare of StrComp, InStr, Replace, Split and Filter: ordinal,
// or without regard to case.
int VbsCompareText(const QString& a, const QString& b, bool text);

}  // namespace lum
