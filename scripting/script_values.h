// Values between the program and its scripts: variants to script values
// and back (objects travel as wrappers), and published properties read and
// written by their kind as the dispatch layer does it.
#pragma once

#include "framework/core/variant.h"
#include "vbscript/value.h"

namespace lum {

class TObject;
struct TPropInfo;

// Objects become new non-owning wrappers; 64-bit integers beyond the
// 32-bit range become doubles.
TVbsValue VariantToScript(const Variant& value);
// Wrappers give their object; any other object is a type mismatch.
Variant ScriptToVariant(const TVbsValue& value);
// The program object a script value stands for: null for Nothing; error
// "The object has been freed" for a wrapper whose object is gone, type
// mismatch for a value that is no object of ours.
TObject* ScriptToObject(const TVbsValue& value, const QString& name);

// By the property's kind: integers and characters as Long (Double beyond
// its range), Boolean as Boolean, other enumerations as their ordinal,
// floats and 64-bit integers as Double, strings, variants as they are,
// objects as new wrappers (Empty for nil); sets and events Empty.
TVbsValue GetScriptProperty(const TObject* object, const TPropInfo& prop);
// By the property's kind: a colour name ("clRed") or a number rounded and
// clamped to the type's range for integers; a value name (unknown names
// change nothing), a Boolean or a clamped number for enumerations; numbers,
// texts and variants converted; an object of the property's class, or
// Nothing for a component reference. Another value for an object is a type
// mismatch; sets and other kinds are refused with a beep (false).
bool PutScriptProperty(TObject* object, const TPropInfo& prop, const TVbsValue& value);

// A number rounded ties-to-even and held inside [low, high]; error 13 for
// a value that is not a number.
int64_t ScriptToClampedInteger(const TVbsValue& value, int64_t low, int64_t high);

}  // namespace lum
