// The functions every expression knows: IF, STR, UPPER, LOWER, PRETTY, TIME,
// DATE, COPY, the aggregates SUM, COUNT, MAX, MIN and AVERAGE, TRUE, FALSE,
// INT, FRAC, SQRT, DIV, TYPEOF and FORMATNUMERIC.
#pragma once

#include "engine/expr/elements.h"

namespace lum {

class TQRFunctionLibrary;

// The vendor text the built-ins carry in the registry.
extern const char* const kQRBuiltinVendor;

// Registers the built-ins in their start-up order.
void RegisterBuiltinFunctions(TQRFunctionLibrary& library);

class TQREvIfFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvStrFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvUpperFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvLowerFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvPrettyFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvTimeFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvDateFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvCopyFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

// The running total of numeric values. The first value after a reset fixes
// the kind; a float among integers turns the total into a float.
class TQREvSumFunction : public TQREvElementFunction {
public:
    TQREvSumFunction() { isAggregate_ = true; }
    void Aggregate() override;
    TQREvValue Calculate() override;
    void Reset() override;

protected:
    // Adds one value; false when it was not added.
    bool AddValue(const TQREvValue& value);
    bool HasValue() const { return hasValue_; }
    const TQREvValue& Total() const { return total_; }

private:
    bool hasValue_ = false;
    TQREvValue total_;
};

class TQREvAverageFunction : public TQREvSumFunction {
public:
    void Aggregate() override;
    TQREvValue Calculate() override;
    void Reset() override;

private:
    int count_ = 0;
};

class TQREvCountFunction : public TQREvElementFunction {
public:
    TQREvCountFunction() { isAggregate_ = true; }
    void Aggregate() override;
    TQREvValue Calculate() override;
    void Reset() override { count_ = 0; }

private:
    uint32_t count_ = 0;
};

// Keeps the largest (or smallest) value of its kind; integers and floats
// compare numerically, values of other kinds are passed over.
class TQREvMaxFunction : public TQREvElementFunction {
public:
    TQREvMaxFunction() { isAggregate_ = true; }
    void Aggregate() override;
    TQREvValue Calculate() override;
    void Reset() override { hasValue_ = false; }

protected:
    // Whether candidate replaces stored.
    virtual bool Better(int comparison) const { return comparison > 0; }

private:
    bool hasValue_ = false;
    TQREvValue stored_;
};

class TQREvMinFunction : public TQREvMaxFunction {
protected:
    bool Better(int comparison) const override { return comparison < 0; }
};

class TQREvTrue : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvFalse : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvIntFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvFracFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvSQRTFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvDivFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvTypeOfFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

class TQREvFormatNumericFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

}  // namespace lum
