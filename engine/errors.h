// The engine's error: what the report engine raises for its own failures.
#pragma once

#include "framework/core/exceptions.h"

namespace lum {

LUM_EXCEPTION(EQRError, Exception);

}  // namespace lum
