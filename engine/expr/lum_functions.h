// The two functions the program adds to the registry after the built-ins:
// LUMSUM, a SUM that shows nothing before its first value, and LUMSET, which
// picks one item of a "|"-separated list.
#pragma once

#include "engine/expr/builtin_functions.h"

namespace lum {

extern const char* const kQRLumSetVendor;

void RegisterLumFunctions(TQRFunctionLibrary& library);

class TLumSumFunction : public TQREvSumFunction {
public:
    TQREvValue Calculate() override;
};

class TQRLumSetFunction : public TQREvElementFunction {
public:
    TQREvValue Calculate() override;
};

}  // namespace lum
