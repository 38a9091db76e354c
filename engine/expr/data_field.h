// Data fields in expressions: DATASET.FIELD or a bare FIELD found in the
// evaluator's data sets, read at every evaluation.
#pragma once

#include "engine/expr/evaluator.h"

#include <memory>

namespace lum {

class TField;

// A data-field element for fieldName in the data set named dataSetName
// (without regard to case), or in the first data set of the list that has it
// when dataSetName is empty; nullptr when there is no such field.
std::unique_ptr<TQREvElement> QREvCreateDataFieldElement(const TQRDataSetList& dataSets, const QString& dataSetName,
                                                         const QString& fieldName);

// The value of a field by its class: strings as text; integer, small-integer,
// word and auto-increment fields as integers (a large integer outside 32 bits
// as a float); float, currency and BCD as floats; Booleans; dates and times
// as their display text; anything else "Field %s is of unknown type".
TQREvValue QREvFieldValue(const TField* field);

}  // namespace lum
