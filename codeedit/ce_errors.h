// The code editor's own errors: clipboard transfers, key bindings and the
// notification chains between highlighters and editors.
#pragma once

#include "framework/core/exceptions.h"

namespace lum {

LUM_EXCEPTION(EceEditError, Exception);
LUM_EXCEPTION(EceKeyError, Exception);
LUM_EXCEPTION(EceMethodChain, Exception);

}  // namespace lum
