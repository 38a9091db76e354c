// Writing rich text as RTF 1.x: code page 1252, characters outside it (or
// in a font of another character set) as \uN with a "?" fallback, pictures
// as hexadecimal PNG, JPEG or DIB data. Reading the result gives an equal
// document.
#pragma once

#include "framework/richedit/rich_document.h"

#include <QByteArray>

namespace lum {

QByteArray WriteRtf(const TRichDocument& document);

}  // namespace lum
