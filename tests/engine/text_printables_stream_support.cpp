// The stream writers for the text printable tests, in a file of their own:
// the engine's page-store stream header and the framework's stream header
// cannot meet in one source file.
#include "framework/streams/component_writer.h"

namespace lum::texttest {

QByteArray SaveAsText(TComponent* root) { return ComponentToText(root); }
QByteArray SaveAsBinary(TComponent* root) { return ComponentToBinary(root); }

}  // namespace lum::texttest
