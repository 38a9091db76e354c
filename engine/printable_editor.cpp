/*
 * Registers the editor for QR printables and answers TQRPrintable's meta class as the class it
 * edits.
 */
#include "engine/printable_editor.h"

#include "engine/qr_printable.h"

namespace lum {

LUM_REGISTER(TQRPrintableEditor)

const TMetaClass* TQRPrintableEditor::GetPrintableClass() const { return TQRPrintable::StaticClass(); }

}  // namespace lum
