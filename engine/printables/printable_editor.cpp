#include "engine/printables/printable_editor.h"

#include "engine/printables/printable.h"

namespace lum {

LUM_REGISTER(TQRPrintableEditor)

const TMetaClass* TQRPrintableEditor::GetPrintableClass() const { return TQRPrintable::StaticClass(); }

}  // namespace lum
