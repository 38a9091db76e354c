// Errors of the data layer. The message is the driver's own text where the
// driver gave one, so a user sees what the database said.
#pragma once

#include "framework/core/exceptions.h"

namespace lum {

LUM_EXCEPTION(EDatabaseError, Exception);
LUM_EXCEPTION(EDBEngineError, EDatabaseError);  // raised by the database itself

// Texts shared by several classes.
QString ClosedDataSetText();  // "Cannot perform this operation on a closed dataset"
[[noreturn]] void FieldNotFound(const QString& name);  // "Field '%s' not found"

}  // namespace lum
