// Conversion between the binary and the text rendering of a component stream,
// one component block per call, so a component list (several blocks in a row,
// as on the clipboard) converts block by block.
#pragma once

#include "framework/streams/stream.h"

namespace lum {

// Reads the signature and one record from input's position, appends its text.
void ObjectBinaryToText(TStream& input, TStream& output);
// Reads one text block from input's position (which is left after the block
// and its trailing blanks), appends the signature and the record.
void ObjectTextToBinary(TStream& input, TStream& output);

// Every text block up to the end of input, each as signature and record,
// then the null tag that ends the list: what a component-list reader takes.
void ComponentListTextToBinary(TStream& input, TStream& output);

}  // namespace lum
