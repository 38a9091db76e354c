// The stream readers and writers for the text printable tests.
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"

namespace lum::texttest {

QByteArray SaveAsText(TComponent* root) { return ComponentToText(root); }
QByteArray SaveAsBinary(TComponent* root) { return ComponentToBinary(root); }
void LoadFromText(const QByteArray& text, TComponent* root) { ComponentFromText(text, root); }

}  // namespace lum::texttest
