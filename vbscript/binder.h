// Takes a parsed text into the engine: its script-level declarations become
// variables, constants and routines of the engine (a routine defined again
// replaces the earlier one), and every name of the text is resolved once:
// locals first, then script-level names, built-ins and Err; what is left is
// resolved on first use against later script-level names and the named
// items (see TVbsInterp::ResolveDynamic).
#pragma once

#include "vbscript/interpreter.h"
#include "vbscript/parser.h"

namespace lum {

// Moves the unit into the engine and returns it.
TVbsUnit& VbsBind(TVbsInterp& in, TVbsParsed& parsed);

}  // namespace lum
