// Feeds arbitrary bytes to the text component-stream reader, block after
// block as the clipboard does. Whatever parses must write back to text and
// binary that read to the same tree.
#include "framework/core/exceptions.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/text_form.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lum;
    TMemoryStream in(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    while (in.Position() < in.Size()) {
        const int64_t before = in.Position();
        TStreamObject tree;
        try {
            tree = ReadTextForm(in);
        } catch (const Exception&) {
            return 0;
        }
        if (in.Position() <= before)
            __builtin_trap();  // a block that consumed nothing would loop forever

        // Only the writers may refuse (names or strings longer than the
        // binary form holds); what they write must read back unguarded.
        QByteArray text;
        bool written = true;
        try {
            text = WriteTextForm(tree);
        } catch (const EWriteError&) {
            written = false;
        }
        if (written && !(ReadTextForm(text) == tree))
            __builtin_trap();
        TMemoryStream binary;
        written = true;
        try {
            WriteBinaryForm(binary, tree);
        } catch (const EWriteError&) {
            written = false;
        }
        if (written) {
            binary.SetPosition(0);
            if (!(ReadBinaryForm(binary) == tree))
                __builtin_trap();
        }
    }
    return 0;
}
