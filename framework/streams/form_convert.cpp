/*
 * Each call passes one block through the object tree: one side's reader builds a TStreamObject and
 * the other side's writer emits it.
 */
#include "framework/streams/form_convert.h"

#include "framework/streams/binary_form.h"
#include "framework/streams/text_form.h"

namespace lum {

void ObjectBinaryToText(TStream& input, TStream& output)
{
    WriteTextForm(output, ReadBinaryForm(input));
}

void ObjectTextToBinary(TStream& input, TStream& output)
{
    WriteBinaryForm(output, ReadTextForm(input));
}

void ComponentListTextToBinary(TStream& input, TStream& output)
{
    // Each pass consumes one block and its trailing blanks, so the loop stops at the end of input.
    // An empty input yields only the end tag.
    while (input.Position() < input.Size())
        ObjectTextToBinary(input, output);
    WriteBinaryListEnd(output);
}

}  // namespace lum
