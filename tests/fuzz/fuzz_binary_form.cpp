// Feeds arbitrary bytes to the binary component-stream reader. Whatever
// decodes must encode back to a stream that decodes to the same tree, convert
// to text and back unchanged, and apply to a component without a crash. A
// read-back that throws is a failure like a different tree.
#include "framework/core/component.h"
#include "framework/core/exceptions.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/text_form.h"

#include <cstddef>
#include <cstdint>

namespace {

class TSkippingReader : public lum::TComponentReader {
protected:
    bool Error(const QString&) override { return true; }
    bool FindMethod(lum::TComponent*, const QString&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lum;
    TStreamObject tree;
    try {
        TMemoryStream in(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        tree = ReadBinaryForm(in);
    } catch (const Exception&) {
        return 0;
    }

    // Only the writers may refuse (values an old stream holds but this writer
    // does not produce, names or floats the text cannot carry); whatever
    // they write must read back, so the reads are not guarded.
    TMemoryStream again;
    bool written = true;
    try {
        WriteBinaryForm(again, tree);
    } catch (const EWriteError&) {
        written = false;
    }
    if (written) {
        again.SetPosition(0);
        if (!(ReadBinaryForm(again) == tree))
            __builtin_trap();
    }

    QByteArray text;
    written = true;
    try {
        text = WriteTextForm(tree);
    } catch (const EWriteError&) {
        written = false;
    }
    if (written && !(ReadTextForm(text) == tree))
        __builtin_trap();

    // Plain components are the one class every stream may create here.
    static const bool registered = (RegisterClass(TComponent::StaticClass()), true);
    (void)registered;
    TOwned<TComponent> root(new TComponent(nullptr));
    try {
        TSkippingReader().ReadRootTree(tree, root.Get());
    } catch (const Exception&) {
    }
    return 0;
}
